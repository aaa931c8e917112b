#pragma once

#include <optional>
#include <span>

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

// The node of the first band, in table order, that holds the click; nothing when none does.
[[nodiscard]] std::optional<int> nodeOfClick(std::span<const ClickBand> bands, double y, double height);

// The next node in use below and above a node of the resolution; the bottom node has none
// below, the top node none above.
struct Neighbours {
    std::optional<int> below;
    std::optional<int> above;
};

[[nodiscard]] Neighbours neighboursInUse(int node, bool sevenLayers);

}  // namespace kelvara
