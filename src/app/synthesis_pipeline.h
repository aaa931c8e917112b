#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace.h"
#include "model/synthetic_statistics.h"
#include "plots/histogram.h"
#include "plots/pearson_plot.h"
#include "platform/result.h"
#include "plots/plot_surfaces.h"

namespace kelvara {

// The main window's pictures drawn from a workspace, and what the plots leave beside them. The
// window shows these; kelvara-cli and the exports draw their own from a snapshot of a workspace.
struct MainPlots {
    PlotSurfaces surfaces = makePlotSurfaces();
    Histogram histogram;
    // The count scale beside the histogram (placed on the window as its label is).
    Label lblBARside;
    // lblSynN .. lblSynKurt of the working set.
    SyntheticCaptions synthetic;
    PearsonPoints pearson;

    MainPlots();
};

// The recalculation chain, each step running the rest: Redraw_Elev (the remembered elevation
// click applied, the plot drawn), Redraw_Profile, SYNTHETIZE, the bar counts and captions, the
// histogram picture (with the measured sample and the envelope behind it when shown) and
// RETHATIplot.
enum class ChainStep { Elevation, Profile, Synthesis, Bars, Histogram, Pearson };

// What a window adds to the chain.
struct ChainHooks {
    // Called after each step, with the step just run.
    std::function<void(ChainStep)> after;
    // The simulated track-count sample's point on the Pearson plot, when one is shown.
    std::optional<PearsonSample> simulated;
};

// Runs the chain from `from` to the Pearson plot.
void recalculate(Workspace& workspace, MainPlots& plots, ChainStep from, const ChainHooks& hooks = {});

// The tick marks of the elevation scale bars for the axis maximum.
void drawElevationScales(const Workspace& workspace, MainPlots& plots);

// The model's plots as they stand, without applying the remembered clicks (nodes set directly stay
// where they are): the scale bars, the hypsometry placed on the axis, the elevation plot and the
// profile.
void drawModel(Workspace& workspace, MainPlots& plots);

// No synthetic sample yet: the histogram, its scale and the synthetic captions are empty.
void clearSynthesisPlots(MainPlots& plots);

// The plots of a workspace as they stand, drawn on a snapshot so that the workspace stays as
// given: the model's plots, then the chain from the bar counts on (no new synthesis, so a
// degraded working set is drawn as it is).
[[nodiscard]] MainPlots drawSnapshot(const Workspace& workspace);

// Writes pictElev.svg, pictProf.svg, pictDist.svg and pictRethati.svg into an existing folder.
[[nodiscard]] Result<std::vector<std::string>> writeSynthesisPlots(const MainPlots& plots, const std::string& folder);

}  // namespace kelvara
