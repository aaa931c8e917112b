#include "plots/click_bands.h"

#include <algorithm>

#include "model/nodes.h"

namespace kelvara {

std::optional<int> nodeOfClick(std::span<const ClickBand> bands, double y, double height)
{
    for (const ClickBand& band : bands) {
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
    if (found == nodes.end())
        return {};
    Neighbours neighbours;
    if (found != nodes.begin())
        neighbours.below = *(found - 1);
    if (found + 1 != nodes.end())
        neighbours.above = *(found + 1);
    return neighbours;
}

}  // namespace kelvara
