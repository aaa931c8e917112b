/*
 * Draws the elevation scale ticks by clearing both strips and then putting one tick per 1000 m of
 * the caption's axis maximum across the bar's width and down the strip's height.
 */
#include "elevation/elevation_scales.h"

#include <cmath>

#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr double kHorizontalTickLength = 70;
constexpr double kVerticalTickStart = 30;
constexpr double kVerticalTickEnd = 100;

}  // namespace

void DrawElevScales(std::string_view lblMAXelev, double pictElevWidth, double pictProfHeight,
                    Surface& pictElevHoriBar, Surface& pictProfVert)
{
    pictElevHoriBar.cls();
    pictProfVert.cls();
    const double thousands = val(lblMAXelev) / 1000;
    if (!(thousands > 0) || !std::isfinite(thousands))
        return;
    // Worked: a caption of 3000 gives thousands 3 and last 4, so ticks k = 0..4 fall at 0, one
    // third, two thirds, the full length and one third beyond it.
    const double last = std::fmin(thousands + 1, kMaxScaleTicks);
    for (int k = 0; k <= last; ++k) {
        const double x = k * pictElevWidth / thousands;
        pictElevHoriBar.line(x, 0, x, kHorizontalTickLength);
    }
    for (int k = 0; k <= last; ++k) {
        const double y = k * pictProfHeight / thousands;
        pictProfVert.line(kVerticalTickStart, y, kVerticalTickEnd, y);
    }
}

}  // namespace kelvara
