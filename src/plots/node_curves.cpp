#include "plots/node_curves.h"

#include "model/nodes.h"

namespace kelvara {

void drawGuideLines(Surface& picture, bool sevenLayers)
{
    const auto nodes = nodesInUse(sevenLayers);
    picture.setDrawWidth(1);
    // Walk the inner nodes from the top down: the line of level L lies (100 - L) % below the top.
    for (auto node = nodes.rbegin() + 1; node + 1 != nodes.rend(); ++node) {
        const int tenthsFromTop = 10 - nodeLevel(*node) / 10;
        const double y = tenthsFromTop / 10.0 * picture.height();
        picture.line(0, y, picture.width(), y, qbColor(colors::kGuide));
    }
}

void drawNodeCurve(Surface& picture, const NodeArray& nodes, bool sevenLayers, Rgb color)
{
    const auto inUse = nodesInUse(sevenLayers);
    for (std::size_t index = 1; index < inUse.size(); ++index) {
        const int lower = inUse[index - 1];
        const int upper = inUse[index];
        picture.line(nodes[0][lower], nodes[1][lower], nodes[0][upper], nodes[1][upper], color);
    }
}

}  // namespace kelvara
