/*
 * Draws the main window's plots from a workspace as a chain of steps: the elevation curve, the
 * profile, the synthesis, the bar counts with their captions, the histogram and the Pearson plot.
 * recalculate walks ChainStep in declaration order from a given step through Pearson. It hands
 * each step to runStep and then to the hooks' after callback. The helpers in the anonymous
 * namespace build what the elevation and profile steps draw behind their curves: bundles of
 * posterior draws from a profile fit, and bedrock samples from a loaded catchment. drawSnapshot
 * draws on a copy of the workspace, so the model drawing and the chain from Bars on leave the
 * caller's workspace untouched.
 */
#include "app/synthesis_pipeline.h"

#include "app/controls.h"
#include "data/measured_ages.h"
#include "elevation/elevation_plot.h"
#include "elevation/elevation_scales.h"
#include "plots/envelope_plot.h"
#include "plots/measured_histogram.h"
#include "plots/profile_plot.h"
#include "plots/svg_writer.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Profiles of the bundle drawn over the fitted one: enough to show the spread, few enough to stay
// light and quick to redraw on every drag.
constexpr std::size_t kBundleCurves = 50;

// A curve's posterior from its nodes' bands and, per draw, its nodes (nodesOf).
CurvePosterior posteriorOf(const std::vector<Band>& bands, const PosteriorDraws& draws, const auto& nodesOf)
{
    // The bands are copied in as given; the curve list starts empty and gets one curve per chosen
    // draw.
    CurvePosterior posterior{bands, {}};
    // At most kBundleCurves curves. With fewer draws each draw is taken once, and with zero draws
    // the posterior has bands but no curves.
    const std::size_t count = std::min(kBundleCurves, draws.count());
    for (std::size_t k = 0; k < count; ++k) {
        // Picks evenly spaced draws: with 200 draws and 50 curves the indices are 0, 4, 8 … 196.
        // Multiplying before dividing keeps every index below draws.count().
        const auto nodes = nodesOf(k * draws.count() / count);
        posterior.curves.emplace_back(nodes.begin(), nodes.end());
    }
    return posterior;
}

CurvePosterior profilePosterior(const ProfileFit& fit)
{
    // The lambda holds fit by reference, which is enough because posteriorOf calls it only before
    // returning.
    return posteriorOf(fit.ageBands, fit.draws, [&fit](std::size_t draw) { return fit.draws.ages(draw); });
}

// The posterior of an elevation curve the fit moved; nothing when the fit held it or there is none.
std::optional<CurvePosterior> elevationPosterior(const Workspace& workspace)
{
    const ProfileFit* fit = workspace.profileFit();
    // When this returns nothing, the elevation plot is given a null posterior pointer and draws no
    // bundle.
    if (!fit || !fit->movedElevation())
        return std::nullopt;
    return posteriorOf(fit->elevationBands, fit->draws, [fit](std::size_t draw) { return fit->draws.elevation(draw); });
}

// What the profile plot shows behind the profile: the fit's posterior, the catchment's bedrock
// samples; nothing when there is neither.
std::optional<ProfileOverlay> profileOverlay(const Workspace& workspace)
{
    // Starts from the current age axis with no posterior and no bedrock points; either part may
    // stay empty.
    ProfileOverlay overlay{workspace.ageAxis(), std::nullopt, {}};
    if (const ProfileFit* fit = workspace.profileFit())
        overlay.posterior = profilePosterior(*fit);
    // Bedrock elevations are scaled to a fraction of the axis maximum; for example 1500 on a 3000
    // axis gives 0.5. A maximum of zero or below skips the points rather than dividing by it.
    const double maxElevation = val(workspace.axes.maxElevation);
    if (const LoadedCatchment* catchment = workspace.catchment(); catchment && maxElevation > 0)
        for (const BedrockSample& sample : catchment->bedrock)
            overlay.bedrock.push_back(BedrockPoint{sample.elevation / maxElevation, sample.age, sample.ageSe});
    if (overlay.empty())
        return std::nullopt;
    return overlay;
}

// A weighted catchment's area hypsometry beside the weighted one, placed on the current axis.
void drawCatchmentAreaCurve(const Workspace& workspace, Surface& pictElev)
{
    const LoadedCatchment* catchment = workspace.catchment();
    if (!catchment || !catchment->catchment.curve.areaOnly)
        return;
    // Works on a copy, because placeHypsometry changes the rows it is given and the catchment is
    // held const. Nothing is drawn when placing fails.
    Hypsometry area = catchment->catchment.curve.areaOnly->hypsometry;
    if (placeHypsometry(area, val(workspace.axes.maxElevation), pictElev.width(), pictElev.height()))
        drawAreaHypsometry(area, pictElev);
}

void drawHistogram(const Workspace& workspace, MainPlots& plots)
{
    // The measured ages go into the bars only when ShowMeasuredBars is 1; otherwise an empty list
    // is passed.
    const std::vector<double> measured
        = workspace.switches.ShowMeasuredBars == 1 ? measuredAges(workspace.sample) : std::vector<double>{};
    drawBarsWithMeasured(plots.histogram, {measured, workspace.model.Nsel}, workspace.ageAxis(),
                         workspace.settings.BarWidth, plots.surfaces.pictDist, plots.surfaces.pictVertBar,
                         loadedPlotPlaces().pictVertBar, plots.lblBARside);
    // The envelope bands are drawn after the bars, on the same pictDist surface.
    if (const Envelope* envelope = workspace.envelope())
        drawEnvelopeBands(plots.histogram, envelope->bars, plots.surfaces.pictDist);
}

void drawPearsonPlot(const Workspace& workspace, MainPlots& plots, const std::optional<PearsonSample>& simulated)
{
    std::optional<PearsonSample> synthetic;
    // The synthetic point appears only after a synthesis, and only when both its skewness and
    // kurtosis are defined.
    if (workspace.model.synthesized) {
        const SyntheticStatistics statistics = CALCnumbersSYNT(workspace.model).statistics;
        if (statistics.SynSkew && statistics.SynKurt)
            synthetic = PearsonSample{*statistics.SynSkew, *statistics.SynKurt};
    }
    std::optional<PearsonSample> measured;
    // Dereferences MeasSkew and MeasKurt, relying on drawMeasuredPoint being set only when both
    // hold values.
    if (workspace.statistics.drawMeasuredPoint)
        measured = PearsonSample{*workspace.statistics.MeasSkew, *workspace.statistics.MeasKurt};
    const Envelope* envelope = workspace.envelope();
    // Without an envelope the cloud is an empty span. The returned points replace plots.pearson.
    plots.pearson = RETHATIplot(plots.surfaces.pictRethati, synthetic, measured, {},
                                envelope ? std::span<const RunMoments>(envelope->cloud) : std::span<const RunMoments>(),
                                simulated);
}

void runStep(Workspace& workspace, MainPlots& plots, ChainStep step, const ChainHooks& hooks)
{
    PlotSurfaces& surfaces = plots.surfaces;
    switch (step) {
    case ChainStep::Elevation: {
        // The posterior is kept in a local so that the pointer passed on stays valid for the whole
        // call.
        const auto posterior = elevationPosterior(workspace);
        Redraw_Elev(workspace.model, workspace.elevation.hypsometry, workspace.switches, surfaces.pictElev,
                    posterior ? &*posterior : nullptr);
        drawCatchmentAreaCurve(workspace, surfaces.pictElev);
        break;
    }
    case ChainStep::Profile: {
        const auto overlay = profileOverlay(workspace);
        // The profile is drawn with the elevation plot's width, not the profile surface's own.
        Redraw_Profile(workspace.model, workspace.switches, surfaces.pictElev.width(), surfaces.pictProf,
                       kReferenceTwipsPerPixel, overlay ? &*overlay : nullptr);
        break;
    }
    case ChainStep::Synthesis:
        // synthesize also discards any kept envelope before rebuilding the synthetic sample.
        workspace.synthesize();
        break;
    case ChainStep::Bars:
        // Counting the bars and recomputing the captions both read the synthetic sample left by
        // the Synthesis step.
        countBars(plots.histogram, workspace.model, workspace.ageAxis(), workspace.settings.BarWidth);
        plots.synthetic = CALCnumbersSYNT(workspace.model).captions;
        break;
    case ChainStep::Histogram:
        drawHistogram(workspace, plots);
        break;
    case ChainStep::Pearson:
        drawPearsonPlot(workspace, plots, hooks.simulated);
        break;
    }
}

}  // namespace

// The label starts as the main window's lblBARside; at throws if the table has no such entry.
MainPlots::MainPlots() : lblBARside(mainWindowLabels().at("lblBARside")) {}

void recalculate(Workspace& workspace, MainPlots& plots, ChainStep from, const ChainHooks& hooks)
{
    // Relies on ChainStep's declaration order and on Pearson being last. For example, from = Bars
    // runs Bars, Histogram and Pearson.
    for (auto step = static_cast<int>(from); step <= static_cast<int>(ChainStep::Pearson); ++step) {
        runStep(workspace, plots, static_cast<ChainStep>(step), hooks);
        if (hooks.after)
            hooks.after(static_cast<ChainStep>(step));
    }
}

void drawElevationScales(const Workspace& workspace, MainPlots& plots)
{
    DrawElevScales(workspace.axes.maxElevation, plots.surfaces.pictElev.width(), plots.surfaces.pictProf.height(),
                   plots.surfaces.pictElevHoriBar, plots.surfaces.pictProfVert);
}

void drawModel(Workspace& workspace, MainPlots& plots)
{
    // Scales first, then the hypsometry placed on the current maximum, then the elevation plot
    // over it, and the profile last.
    drawElevationScales(workspace, plots);
    PlotSurfaces& surfaces = plots.surfaces;
    // Without a scale (no rows) the rows keep their places; there is nothing to draw either way.
    static_cast<void>(placeHypsometry(workspace.elevation.hypsometry, val(workspace.axes.maxElevation),
                                      surfaces.pictElev.width(), surfaces.pictElev.height()));
    const auto posterior = elevationPosterior(workspace);
    drawElevationPlot(workspace.model, workspace.elevation.hypsometry, workspace.switches, surfaces.pictElev,
                      posterior ? &*posterior : nullptr);
    drawCatchmentAreaCurve(workspace, surfaces.pictElev);
    const auto overlay = profileOverlay(workspace);
    drawProfilePlot(workspace.model, workspace.switches, surfaces.pictElev.width(), kReferenceTwipsPerPixel,
                    surfaces.pictProf, overlay ? &*overlay : nullptr);
}

void clearSynthesisPlots(MainPlots& plots)
{
    // Resets the histogram and its scale label to their start states and blanks both histogram
    // surfaces.
    plots.histogram = Histogram{};
    plots.surfaces.pictDist.cls();
    plots.surfaces.pictVertBar.cls();
    plots.lblBARside = mainWindowLabels().at("lblBARside");
    plots.synthetic = SyntheticCaptions{};
}

MainPlots drawSnapshot(const Workspace& workspace)
{
    // All drawing goes to the copy. The default hooks add no simulated Pearson point and no
    // per-step callback.
    Workspace snapshot = workspace;
    MainPlots plots;
    drawModel(snapshot, plots);
    // Starting at Bars skips the elevation and profile redraws, which drawModel has already done
    // without applying the clicks, and skips a new synthesis.
    recalculate(snapshot, plots, ChainStep::Bars);
    return plots;
}

Result<std::vector<std::string>> writeSynthesisPlots(const MainPlots& plots, const std::string& folder)
{
    const PlotSurfaces& surfaces = plots.surfaces;
    // Only these four surfaces are written; the scale bar surfaces are not.
    const Surface* const written[] = {&surfaces.pictElev, &surfaces.pictProf, &surfaces.pictDist,
                                      &surfaces.pictRethati};
    return writeSvgFiles(written, folder);
}

}  // namespace kelvara
