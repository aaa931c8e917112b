#pragma once

#include <optional>
#include <span>

#include "model/synthesis_model.h"

namespace kelvara {

// The stretch of a plot's height whose clicks move one node: lower * H < y, and y < upper * H
// or y <= upper * H, with y in twips from the top edge. The top band has no lower limit, the
// bottom band no upper one (infinite fractions).
struct ClickBand {
    int node;
    double lower;
    double upper;
    bool upperIncluded;
};

// The "7 layers" bands of both editable plots, from the top; no limit belongs to a band, so a
// click on a limit or in a gap between bands moves nothing.
[[nodiscard]] std::span<const ClickBand> sevenLayerBands();

// The node of the first band, in table order, that holds the click; nothing when none does.
[[nodiscard]] std::optional<int> nodeOfClick(std::span<const ClickBand> bands, double y, double height);

// The next node in use below and above a node of the resolution; the bottom node has none
// below, the top node none above.
struct Neighbours {
    std::optional<int> below;
    std::optional<int> above;
};

[[nodiscard]] Neighbours neighboursInUse(int node, bool sevenLayers);

// What the limits of a moved node are compared with: the node's new x, so that the upper test
// sees the result of the lower one (elevation plot), or the click x for both (profile plot).
enum class ClampTest { NewX, ClickX };

// The click step of an editable plot: the node of the band that holds clickY takes clickX,
// held between its neighbours in use, the lower limit tested first.
void moveNodeByClick(NodeArray& nodes, std::span<const ClickBand> bands, bool sevenLayers, double clickX,
                     double clickY, double height, ClampTest test);

}  // namespace kelvara
