#pragma once

#include <optional>
#include <string>
#include <vector>

#include "elevation/hypsometry.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "platform/result.h"
#include "plots/display_switches.h"
#include "plots/histogram.h"
#include "plots/pearson_plot.h"
#include "plots/plot_surfaces.h"

namespace kelvara {

// The window state that the plots of a synthesis are drawn from, besides the model.
struct PlotSettings {
    DisplaySwitches switches;
    AgeAxis ages;
    double BarWidth = 10;
    // Caption of lblMAXelev, for the ticks of the elevation scale bars (none while empty).
    std::string lblMAXelev;
};

// Every picture of the main window after one pass of the chain, and what the histogram and the
// Pearson plot leave beside them.
struct SynthesisPlots {
    PlotSurfaces surfaces;
    Histogram histogram;
    Label lblBARside;
    PearsonPoints pearson;
};

// Draws the plots of a model as they stand (the remembered clicks are not applied again, so
// nodes set directly stay where they are): elevation plot with the hypsometry, its scale bars,
// profile, histogram of SelAge(1..Nsel) and Pearson plot with the given samples.
[[nodiscard]] SynthesisPlots drawSynthesisPlots(const SynthesisModel& model, const Hypsometry& hypsometry,
                                                const PlotSettings& settings,
                                                const std::optional<PearsonSample>& synthetic,
                                                const std::optional<PearsonSample>& measured);

// Writes pictElev.svg, pictProf.svg, pictDist.svg and pictRethati.svg into an existing folder.
[[nodiscard]] Result<std::vector<std::string>> writeSynthesisPlots(const SynthesisPlots& plots,
                                                                   const std::string& folder);

}  // namespace kelvara
