#pragma once

#include <optional>

#include "analysis/power_curve.h"
#include "plots/surface.h"

namespace kelvara {

// The size of the power-curve picture in twips.
inline constexpr double kPowerPlotWidth = 6480;
inline constexpr double kPowerPlotHeight = 4320;
// The power a study usually asks for; the plot marks it with a line.
inline constexpr double kPowerTarget = 0.8;

// Where the plot puts its values: the frame inside the picture (twips from the top-left corner)
// and the range of grains per sample along it. The range is 20..120 and widens to hold every
// size of the curve.
struct PowerPlotFrame {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double fewestGrains = 20;
    double mostGrains = 120;

    [[nodiscard]] double x(double grains) const;
    [[nodiscard]] double y(double power) const;
};

[[nodiscard]] PowerPlotFrame powerPlotFrame(const Surface& surface, const std::optional<PowerCurve>& curve);

// The picture "power": the frame with ticks and numbers on both axes (power 0 to 1 upwards,
// grains per sample to the right), the axis titles, the 80 % line (grey, with its "80 %"), and
// the curve through its points (light blue) when there is one.
void drawPowerPlot(Surface& surface, const std::optional<PowerCurve>& curve);

}  // namespace kelvara
