#include "cli/synth_plots.h"

#include "elevation/elevation_file.h"
#include "elevation/elevation_plot.h"
#include "model/synthetic_statistics.h"
#include "platform/paths.h"
#include "plots/profile_plot.h"

namespace kelvara::cli {

SynthPlots drawSynthPlots(SynthesisModel model, const SynthRequest& request)
{
    SynthPlots plots;
    Surface& pictElev = plots.surfaces.pictElev;
    ElevationFile elevation;
    // Without the shipped hypsometry the elevation plot shows the curve alone.
    static_cast<void>(
        loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), pictElev.width(), pictElev.height()));
    const DisplaySwitches switches;
    drawElevationPlot(model, elevation.hypsometry, switches, pictElev);
    drawProfilePlot(model, switches, pictElev.width(), kReferenceTwipsPerPixel, plots.surfaces.pictProf);
    BARplot(plots.histogram, model, request.ages, request.binWidth, plots.surfaces.pictDist, plots.surfaces.pictVertBar,
            loadedPlotPlaces().pictVertBar, plots.lblBARside);
    const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
    std::optional<PearsonSample> synthetic;
    if (statistics.SynSkew && statistics.SynKurt)
        synthetic = PearsonSample{*statistics.SynSkew, *statistics.SynKurt};
    plots.points = RETHATIplot(plots.surfaces.pictRethati, synthetic, std::nullopt);
    return plots;
}

}  // namespace kelvara::cli
