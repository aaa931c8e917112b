/*
 * Maps node slots to height levels and moves the x of the nodes for the two curve resolutions.
 * Slots are not in height order, since slot 1 is the top, so nodesInUse lists them bottom to top
 * and nodeLevel gives a slot's percent level. Only defaultNodeCurve sets y, and the other
 * functions change x alone.
 */
#include "model/nodes.h"

#include <algorithm>
#include <array>

namespace kelvara {
namespace {

constexpr std::array<int, 7> kSevenLayerNodes{0, 2, 4, 6, 8, 10, 1};
constexpr std::array<int, 11> kElevenLayerNodes{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

}  // namespace

int nodeLevel(int k)
{
    if (k == 0)
        return 0;
    if (k == 1)
        return 100;
    // Slot 5, for example, sits at 40 %.
    return (k - 1) * 10;
}

std::span<const int> nodesInUse(bool sevenLayers)
{
    if (sevenLayers)
        return kSevenLayerNodes;
    return kElevenLayerNodes;
}

NodeArray defaultNodeCurve(const Geometry& picture)
{
    const double width = picture.width;
    const double height = picture.height;
    NodeArray nodes{};
    // y grows downward in the picture, so the bottom node gets y = height and the top node y = 0.
    // Slot 6 lands at half the width and half the height.
    nodes[0][0] = 0;
    nodes[1][0] = height;
    for (int k = 2; k <= 10; ++k) {
        nodes[0][k] = (k - 1) * 0.1 * width;
        nodes[1][k] = (1 - (k - 1) * 0.1) * height;
    }
    nodes[0][1] = width;
    nodes[1][1] = 0;
    return nodes;
}

void placeNodesInUse(NodeArray& nodes, std::span<const double> percentOfWidth, bool sevenLayers, double width)
{
    const auto slots = nodesInUse(sevenLayers);
    const std::size_t count = std::min(slots.size(), percentOfWidth.size());
    for (std::size_t index = 0; index < count; ++index)
        nodes[0][slots[index]] = percentOfWidth[index] / 100 * width;
}

void placeUnusedNodesOnCurve(NodeArray& nodes, bool sevenLayers)
{
    const auto inUse = nodesInUse(sevenLayers);
    for (std::size_t upper = 1; upper < inUse.size(); ++upper) {
        const int low = inUse[upper - 1];
        const int high = inUse[upper];
        // Walks the 10 % levels strictly between two consecutive used slots, each held by slot
        // level / 10 + 1. With seven layers, level 20 between slots 2 (10 %) and 4 (30 %) is slot
        // 3 with share 0.5, halfway in x. With eleven layers no level lies between used slots, so
        // nothing changes.
        for (int level = nodeLevel(low) + 10; level < nodeLevel(high); level += 10) {
            const int slot = level / 10 + 1;
            const double share = static_cast<double>(level - nodeLevel(low)) / (nodeLevel(high) - nodeLevel(low));
            nodes[0][slot] = nodes[0][low] + share * (nodes[0][high] - nodes[0][low]);
        }
    }
}

void setDefaultModel(SynthesisModel& model)
{
    model.ElevNode = defaultNodeCurve(layout::pictElev);
    model.ProfNode = defaultNodeCurve(layout::pictProf);
    model.sevenLayers = true;
    model.ElevClickX = static_cast<float>(layout::pictElev.width);
    model.ProfClickX = static_cast<float>(layout::pictProf.width);
}

}  // namespace kelvara
