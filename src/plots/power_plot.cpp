/*
 * Draws the power-curve picture. powerPlotFrame sets the frame from fixed margins and the surface
 * size, and sets the grain range, which the curve's sizes can widen. PowerPlotFrame::x maps grains
 * linearly to the right and y maps power upwards. drawPowerPlot clears the surface, then draws the
 * target line, the axes over it and the curve last, so the curve stays on top.
 */
#include "plots/power_plot.h"

#include <algorithm>

#include "platform/numbers.h"
#include "plots/axis_ticks.h"

namespace kelvara {
namespace {

constexpr double kLeftMargin = 900;
constexpr double kRightMargin = 240;
constexpr double kTopMargin = 240;
constexpr double kBottomMargin = 720;
constexpr double kTickLength = 80;
constexpr double kPointRadius = 45;
constexpr int kCurvePen = 2;
constexpr int kTargetColor = 8;

void drawAxes(Surface& surface, const PowerPlotFrame& frame)
{
    const Rgb black = colors::kBlack;
    // The Box kind draws the frame rectangle from its top-left to its bottom-right corner.
    surface.line(frame.left, frame.top, frame.right, frame.bottom, black, LineKind::Box);
    // Asks niceTicks for about six size ticks; their spacing goes to tickText with each value,
    // with 1 as the fallback when there is a single tick.
    const std::vector<double> sizes = niceTicks(frame.fewestGrains, frame.mostGrains, 6);
    const double sizeStep = sizes.size() > 1 ? sizes[1] - sizes[0] : 1;
    for (const double grains : sizes) {
        const double x = frame.x(grains);
        surface.line(x, frame.bottom, x, frame.bottom - kTickLength, black);
        surface.text(x, frame.bottom + 40, tickText(grains, sizeStep), black, 0.5, 0);
    }
    // Counts integer tenths so that each tick is exactly tenth / 10: 0, 0.2, … 1.0, with no
    // accumulated rounding.
    for (int tenth = 0; tenth <= 10; tenth += 2) {
        const double power = tenth / 10.0;
        const double y = frame.y(power);
        surface.line(frame.left, y, frame.left + kTickLength, y, black);
        surface.text(frame.left - 60, y, plainText(power), black, 1, 0.5);
    }
    surface.text((frame.left + frame.right) / 2, frame.bottom + 330, "Grains per sample (N)", black, 0.5, 0, 9);
    surface.text(frame.left - 560, (frame.top + frame.bottom) / 2, "Power", black, 0.5, 0.5, 9);
}

void drawTarget(Surface& surface, const PowerPlotFrame& frame)
{
    const double y = frame.y(kPowerTarget);
    surface.line(frame.left, y, frame.right, y, qbColor(kTargetColor));
    surface.text(frame.right - 60, y - 30, "80 %", qbColor(kTargetColor), 1, 1);
}

void drawCurve(Surface& surface, const PowerPlotFrame& frame, const PowerCurve& curve)
{
    const Rgb color = qbColor(colors::kSynthetic);
    // Only indices that have both a size and a power are drawn; extra entries in the longer vector
    // are ignored.
    const std::size_t points = std::min(curve.sizes.size(), curve.power.size());
    surface.setDrawWidth(kCurvePen);
    for (std::size_t index = 0; index < points; ++index) {
        const double x = frame.x(curve.sizes[index]);
        const double y = frame.y(curve.power[index]);
        // Each segment joins the previous point to this one, so the first point gets only its
        // ring.
        if (index > 0)
            surface.line(frame.x(curve.sizes[index - 1]), frame.y(curve.power[index - 1]), x, y, color);
        surface.circle(x, y, kPointRadius, color);
    }
    // Resets the pen so that later drawing on the same surface is not thick.
    surface.setDrawWidth(1);
}

}  // namespace

double PowerPlotFrame::x(double grains) const
{
    // Linear mapping: with 20..120 grains, left 900 and right 6240 (6480 − 240), 70 grains lands
    // at 900 + 5340 × 0.5 = 3570. The range is never zero because it only widens from 20..120.
    return left + (right - left) * (grains - fewestGrains) / (mostGrains - fewestGrains);
}

double PowerPlotFrame::y(double power) const
{
    // Power 0 sits at the bottom and 1 at the top, and values outside that are clamped to the
    // frame edge. With height 4320 the bottom is 3600 and the top 240, so 0.8 gives 3600 − 3360 ×
    // 0.8 = 912.
    return bottom - (bottom - top) * std::clamp(power, 0.0, 1.0);
}

PowerPlotFrame powerPlotFrame(const Surface& surface, const std::optional<PowerCurve>& curve)
{
    PowerPlotFrame frame;
    frame.left = kLeftMargin;
    frame.top = kTopMargin;
    frame.right = surface.width() - kRightMargin;
    frame.bottom = surface.height() - kBottomMargin;
    // The range only widens: a curve with sizes 10..100 gives 10..120.
    if (curve && !curve->sizes.empty()) {
        const auto [fewest, most] = std::minmax_element(curve->sizes.begin(), curve->sizes.end());
        frame.fewestGrains = std::min<double>(frame.fewestGrains, *fewest);
        frame.mostGrains = std::max<double>(frame.mostGrains, *most);
    }
    return frame;
}

void drawPowerPlot(Surface& surface, const std::optional<PowerCurve>& curve)
{
    surface.cls();
    const PowerPlotFrame frame = powerPlotFrame(surface, curve);
    // The target line goes first so that the axes and the curve are drawn over it.
    drawTarget(surface, frame);
    drawAxes(surface, frame);
    if (curve)
        drawCurve(surface, frame, *curve);
}

}  // namespace kelvara
