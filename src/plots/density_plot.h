#pragma once

#include <span>
#include <string>
#include <vector>

#include "plots/surface.h"

namespace kelvara {

// The size of the density picture in twips.
inline constexpr double kDensityPlotWidth = 5400;
inline constexpr double kDensityPlotHeight = 3600;

// One density curve: ages in Ma (ascending) and the density per Ma there.
struct DensityCurve {
    std::vector<double> x{};
    std::vector<double> density{};
    Rgb color = 0;
    std::string label{};
};

// What the density picture shows: the curves over a shared age axis (linear, or logarithmic), and
// the histogram of some ages behind them when asked (bins of binWidth Ma on a linear axis, twenty
// bins of equal log width on a log axis; scaled to a density per Ma so that it matches the curves).
struct DensityPicture {
    std::vector<DensityCurve> curves{};
    bool logScale = false;
    std::vector<double> histogramAges{};
    double binWidth = 10;
    // Shown in the frame while there is no curve.
    std::string emptyText{};
};

// The picture "density": the frame with ticks and numbers on both axes (age in Ma to the right,
// density per Ma upwards), the axis titles, the histogram behind, the curves, and a legend of the
// curves' colours.
void drawDensityPlot(Surface& surface, const DensityPicture& picture);

}  // namespace kelvara
