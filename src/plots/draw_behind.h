#pragma once

#include <functional>

#include "plots/surface.h"

namespace kelvara {

// Puts what `draw` draws under what the surface already shows: the display list is emptied,
// `draw` runs on the empty surface, and the earlier operations follow, with their pen widths and
// scales. The pen width the surface had stays in force afterwards.
void drawBehind(Surface& surface, const std::function<void(Surface&)>& draw);

}  // namespace kelvara
