#pragma once

#include "model/synthesis_model.h"
#include "plots/surface.h"

namespace kelvara {

// The grey guide lines across a plot at the levels of the nodes in use strictly between the
// bottom and the top node, top level first, with DrawWidth 1.
void drawGuideLines(Surface& picture, bool sevenLayers);

// A polyline through the nodes in use of a curve, bottom to top, with the current DrawWidth.
// The window draws both default curves at load as black polylines through all eleven nodes
// (the "11 layers" set).
void drawNodeCurve(Surface& picture, const NodeArray& nodes, bool sevenLayers, Rgb color);

}  // namespace kelvara
