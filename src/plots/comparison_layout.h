#pragma once

#include "model/layout.h"

namespace kelvara {

// The pictures that set the measured sample against the synthetic one: the radial plot and the
// cumulative distributions, each in twips like the plots of the main window.
namespace layout {
inline constexpr Geometry radial{0, 0, 4320, 4320};
inline constexpr Geometry cdf{0, 0, 5400, 4320};
}  // namespace layout

}  // namespace kelvara
