#pragma once

#include <span>

#include "model/layout.h"
#include "model/synthesis_model.h"

namespace kelvara {

// Level of node slot k in percent of the picture height: node 0 at 0, node 1 at 100,
// node k = 2..10 at (k - 1) * 10.
[[nodiscard]] int nodeLevel(int k);

// The node slots a resolution uses, bottom to top: 0, 2, 4, 6, 8, 10, 1 for "7 layers",
// 0, 2, 3, ..., 10, 1 for "11 layers".
[[nodiscard]] std::span<const int> nodesInUse(bool sevenLayers);

// The diagonal from the bottom-left to the top-right corner of a picture.
[[nodiscard]] NodeArray defaultNodeCurve(const Geometry& picture);

// Sets the x of the nodes in use, bottom to top, from percent of the picture width; the slots
// the resolution does not use keep their x. Extra values are ignored, missing ones leave slots.
void placeNodesInUse(NodeArray& nodes, std::span<const double> percentOfWidth, bool sevenLayers, double width);

// Places the node slots a resolution does not use on the curve it draws: each such slot's x is
// read off the straight line between its nearest slots in use below and above. Done before each
// switch of resolution, so that the newly used nodes continue the curve the user shaped instead
// of keeping places from before the edits (a cumulative curve that falls).
void placeUnusedNodesOnCurve(NodeArray& nodes, bool sevenLayers);

// The start state the main window gives the model when it loads: both curves on the diagonal,
// "7 layers" checked, the remembered clicks at the right edge of their pictures.
void setDefaultModel(SynthesisModel& model);

}  // namespace kelvara
