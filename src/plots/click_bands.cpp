/*
 * Turns a click on an editable plot into a move of one node. nodeOfClick finds the band under the
 * click's height fraction, and neighboursInUse finds the adjacent nodes in use for the resolution.
 * moveNodeByClick then sets the node's x in nodes[0] and clamps it between those neighbours.
 */
#include "plots/click_bands.h"

#include <algorithm>
#include <array>
#include <limits>

#include "model/nodes.h"

namespace kelvara {

std::span<const ClickBand> sevenLayerBands()
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    // The bands leave gaps, such as 0.15..0.25 between nodes 10 and 8, and no limit is included,
    // so a y exactly on a limit matches nothing.
    static constexpr std::array<ClickBand, 7> bands{{
        {1, -unbounded, 0.05, false},
        {10, 0.05, 0.15, false},
        {8, 0.25, 0.35, false},
        {6, 0.45, 0.55, false},
        {4, 0.65, 0.75, false},
        {2, 0.85, 0.95, false},
        {0, 0.95, unbounded, false},
    }};
    return bands;
}

std::optional<int> nodeOfClick(std::span<const ClickBand> bands, double y, double height)
{
    for (const ClickBand& band : bands) {
        // Example: with height 1000, y 300 lies above 250 and below 350, so the click picks node
        // 8.
        const bool aboveLower = y > band.lower * height;
        const double upper = band.upper * height;
        const bool belowUpper = band.upperIncluded ? y <= upper : y < upper;
        if (aboveLower && belowUpper)
            return band.node;
    }
    return std::nullopt;
}

Neighbours neighboursInUse(int node, bool sevenLayers)
{
    const std::span<const int> nodes = nodesInUse(sevenLayers);
    const auto found = std::find(nodes.begin(), nodes.end(), node);
    // A node not in use has no neighbours, so its new x stays unclamped.
    if (found == nodes.end())
        return {};
    Neighbours neighbours;
    if (found != nodes.begin())
        neighbours.below = *(found - 1);
    if (found + 1 != nodes.end())
        neighbours.above = *(found + 1);
    return neighbours;
}

void moveNodeByClick(NodeArray& nodes, std::span<const ClickBand> bands, bool sevenLayers, double clickX,
                     double clickY, double height, ClampTest test)
{
    const auto node = nodeOfClick(bands, clickY, height);
    if (!node)
        return;
    auto& x = nodes[0];
    const Neighbours neighbours = neighboursInUse(*node, sevenLayers);
    x[*node] = clickX;
    // With NewX, a value raised to the lower neighbour is then tested against the upper one; with
    // ClickX, both tests see the raw click.
    const auto compared = [&] { return test == ClampTest::NewX ? x[*node] : clickX; };
    if (neighbours.below && compared() < x[*neighbours.below])
        x[*node] = x[*neighbours.below];
    if (neighbours.above && compared() > x[*neighbours.above])
        x[*node] = x[*neighbours.above];
}

}  // namespace kelvara
