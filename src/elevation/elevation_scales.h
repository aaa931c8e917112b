#pragma once

#include <string_view>

#include "plots/surface.h"

namespace kelvara {

// Ticks drawn on one scale bar at most; far above any mountain, it keeps an absurd axis maximum
// from filling the display list.
inline constexpr int kMaxScaleTicks = 1000;

// DrawElevScales: one tick per 1000 m of the axis maximum (the caption of lblMAXelev) on the bar
// under the elevation plot (positions from the plot's width) and on the strip beside the profile
// plot (positions from its height), from 0 up to the first tick at or past the axis end. No
// ticks while the axis maximum is not above 0.
void DrawElevScales(std::string_view lblMAXelev, double pictElevWidth, double pictProfHeight,
                    Surface& pictElevHoriBar, Surface& pictProfVert);

}  // namespace kelvara
