/*
 * Draws every plot of one synthesis onto fresh surfaces and writes four of them as SVG files.
 * drawSynthesisPlots works on a copy of the model and draws, in order, the elevation plot, its
 * scale bars, the profile, the histogram and the Pearson plot. The profile is drawn with the
 * elevation picture's width.
 */
#include "elevation/plot_export.h"

#include "elevation/elevation_plot.h"
#include "elevation/elevation_scales.h"
#include "plots/profile_plot.h"
#include "plots/svg_writer.h"

namespace kelvara {

SynthesisPlots drawSynthesisPlots(const SynthesisModel& model, const Hypsometry& hypsometry,
                                  const PlotSettings& settings, const std::optional<PearsonSample>& synthetic,
                                  const std::optional<PearsonSample>& measured)
{
    SynthesisPlots plots{makePlotSurfaces(), {}, {}, {}};
    PlotSurfaces& surfaces = plots.surfaces;
    // The equal-x correction of the frequency curve moves nodes; the caller's model stays as given.
    SynthesisModel drawn = model;
    drawElevationPlot(drawn, hypsometry, settings.switches, surfaces.pictElev);
    DrawElevScales(settings.lblMAXelev, surfaces.pictElev.width(), surfaces.pictProf.height(),
                   surfaces.pictElevHoriBar, surfaces.pictProfVert);
    drawProfilePlot(drawn, settings.switches, surfaces.pictElev.width(), kReferenceTwipsPerPixel, surfaces.pictProf);
    // BARplot fills plots.histogram and plots.lblBARside in place, beside its drawing.
    BARplot(plots.histogram, drawn, settings.ages, settings.BarWidth, surfaces.pictDist, surfaces.pictVertBar,
            loadedPlotPlaces().pictVertBar, plots.lblBARside);
    plots.pearson = RETHATIplot(surfaces.pictRethati, synthetic, measured);
    return plots;
}

Result<std::vector<std::string>> writeSynthesisPlots(const SynthesisPlots& plots, const std::string& folder)
{
    const PlotSurfaces& surfaces = plots.surfaces;
    // pictElevHoriBar, pictProfVert and pictVertBar are drawn but not written.
    const Surface* const written[] = {&surfaces.pictElev, &surfaces.pictProf, &surfaces.pictDist,
                                      &surfaces.pictRethati};
    return writeSvgFiles(written, folder);
}

}  // namespace kelvara
