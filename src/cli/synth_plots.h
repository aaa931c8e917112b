#pragma once

#include <optional>

#include "cli/synth_request.h"
#include "model/synthesis_model.h"
#include "plots/histogram.h"
#include "plots/pearson_plot.h"
#include "plots/plot_surfaces.h"

namespace kelvara::cli {

// The plots of one synthesis as the window would draw them, over the shipped hypsometry.
struct SynthPlots {
    PlotSurfaces surfaces = makePlotSurfaces();
    Histogram histogram;
    Label lblBARside;
    PearsonPoints points;
};

[[nodiscard]] SynthPlots drawSynthPlots(SynthesisModel model, const SynthRequest& request);

}  // namespace kelvara::cli
