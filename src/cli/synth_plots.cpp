/*
 * Draws the plots of one synthesis as the window would. It loads the hypsometry file from the
 * program folder, uses the request's age range and bin width, and places the synthetic Pearson
 * point only when both skewness and kurtosis are defined.
 */
#include "cli/synth_plots.h"

#include "elevation/elevation_file.h"
#include "model/synthetic_statistics.h"
#include "platform/paths.h"

namespace kelvara::cli {

SynthesisPlots drawSynthPlots(const SynthesisModel& model, const SynthRequest& request)
{
    ElevationFile elevation;
    // Without the shipped hypsometry the elevation plot shows the curve alone.
    static_cast<void>(loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), layout::pictElev.width,
                                        layout::pictElev.height));
    const PlotSettings settings{DisplaySwitches{}, request.ages, request.binWidth, elevation.maxCaption};
    const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
    std::optional<PearsonSample> synthetic;
    if (statistics.SynSkew && statistics.SynKurt)
        synthetic = PearsonSample{*statistics.SynSkew, *statistics.SynKurt};
    return drawSynthesisPlots(model, elevation.hypsometry, settings, synthetic, std::nullopt);
}

}  // namespace kelvara::cli
