#pragma once

#include <vector>

#include "app/synthesis_pipeline.h"
#include "app/workspace.h"
#include "plots/figure.h"

namespace kelvara {

// The main window's four plots as figures for a paper: "elevation", "profile", "histogram" and
// "pearson", each with the axes, titles and legend the window spreads over strips and labels.
[[nodiscard]] std::vector<Figure> mainFigures(const Workspace& workspace, const MainPlots& plots);

// The four in one figure, two by two: the elevation plot and the profile above, the histogram and
// the Pearson diagram below.
[[nodiscard]] Figure combinedMainFigure(const Workspace& workspace, const MainPlots& plots);

} // namespace kelvara
