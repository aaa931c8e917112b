/*
 * Builds the main window's four plots as figures for export. Each helper takes one drawn surface
 * from the plots and wraps it in a frame. The frame's axes come from the workspace's age axis and
 * maximum elevation. Legend entries are added only for what the current model, catchment, profile
 * fit, envelope or samples put on that plot. mainFigures returns them in the fixed order
 * elevation, profile, histogram, Pearson, and combinedMainFigure passes that list with a 2 to
 * combinedFigure.
 */
#include "app/main_figures.h"

#include "platform/numbers.h"
#include "plots/envelope_plot.h"
#include "plots/profile_overlay.h"

namespace kelvara {
namespace {

const char* const kAgeTitle = "Fission-track age [Ma]";
const char* const kElevationTitle = "Elevation [m]";

// Every model curve's legend entry uses the synthetic colour and a line mark, so the elevation and
// profile figures share that style.
LegendEntry modelLine(const char* text)
{
    return {text, qbColor(colors::kSynthetic), LegendMark::Line};
}

Figure elevationFigure(const Workspace& workspace, const MainPlots& plots)
{
    FigureFrame frame{"Elevation and sediment yield distributions",
        FigureAxis{0, val(workspace.axes.maxElevation), kElevationTitle},
        FigureAxis{0, 100, "Cumulative frequency [%]"}, {modelLine("Sediment yield (model)")}};
    const LoadedCatchment* catchment = workspace.catchment();
    // weighted follows the loaded catchment curve's areaOnly flag; with no catchment it is false
    // and the hypsometry keeps its plain label.
    const bool weighted = catchment && catchment->catchment.curve.areaOnly;
    // The hypsometry entry needs an HypsoN of 2 or more; with fewer points no curve is listed.
    if (workspace.elevation.hypsometry.HypsoN >= 2)
        frame.legend.push_back({weighted ? "Weighted hypsometry of the catchment" : "Hypsometry of the catchment",
                                qbColor(colors::kHypsometry), LegendMark::Line});
    if (weighted)
        frame.legend.push_back({"Area hypsometry (unweighted)", qbColor(colors::kAreaHypsometry), LegendMark::ThinLine});
    if (workspace.switches.ShowFreqDist == 1)
        frame.legend.push_back({"Thin lines: frequency, relative scale", colors::kBlack, LegendMark::ThinLine});
    // The posterior bundle and its band are listed here only when a fit exists and
    // movedElevation() is true; the profile figure lists them for any fit.
    if (const ProfileFit* fit = workspace.profileFit(); fit && fit->movedElevation()) {
        frame.legend.push_back({"Curves drawn from the fit's posterior", kBundleColor, LegendMark::ThinLine});
        frame.legend.push_back({"5–95 % interval of each node's elevation", kBandColor, LegendMark::Line});
    }
    return framedFigure("elevation", plots.surfaces.pictElev, frame);
}

Figure profileFigure(const Workspace& workspace, const MainPlots& plots)
{
    const AgeAxis ages = workspace.ageAxis();
    FigureFrame frame{"Age / elevation profile", FigureAxis{ages.young, ages.old, kAgeTitle},
        FigureAxis{0, val(workspace.axes.maxElevation), kElevationTitle},
        {modelLine("Age / elevation profile (model)")}};
    // The grey bands above and below the elevations the sediment comes from.
    const auto& elevationNodes = workspace.model.ElevNode[0];
    // Elevation node 0 above 0, or node 1 short of the elevation picture's width, leaves a range
    // with no sediment, and its grey band gets an entry. Nodes at exactly 0 and the width add
    // none.
    if (elevationNodes[0] > 0 || elevationNodes[1] < plots.surfaces.pictElev.width())
        frame.legend.push_back(
            {"Elevations that yield no sediment", qbColor(colors::kGuide), LegendMark::FilledBox});
    if (workspace.profileFit()) {
        frame.legend.push_back({"Profiles drawn from the fit's posterior", kBundleColor, LegendMark::ThinLine});
        frame.legend.push_back({"5–95 % interval of each node's age", kBandColor, LegendMark::Line});
    }
    if (const LoadedCatchment* catchment = workspace.catchment(); catchment && !catchment->bedrock.empty())
        frame.legend.push_back({"Bedrock ages ± 1 s.e.", kBedrockColor, LegendMark::Dot});
    return framedFigure("profile", plots.surfaces.pictProf, frame);
}

Figure histogramFigure(const Workspace& workspace, const MainPlots& plots)
{
    const AgeAxis ages = workspace.ageAxis();
    const Histogram& bars = plots.histogram;
    // The drawn bars span the whole bins from the young limit; the last one also takes in the
    // ages up to the old limit.
    const double oldest
        = bars.BarBinN >= 2 ? ages.young + (bars.BarBinN - 1) * workspace.settings.BarWidth : ages.old;
    // The tallest bar fills kTallestBarShare of the height. An empty histogram (scaleCount 0) gets
    // a 0–1 axis rather than a zero-height range.
    const double topCount = bars.scaleCount() > 0 ? bars.scaleCount() / kTallestBarShare : 1;
    FigureFrame frame{"Grain age distribution", FigureAxis{ages.young, oldest, kAgeTitle},
        FigureAxis{0, topCount, "Number of grains"}, {}};
    if (workspace.model.synthesized)
        frame.legend.push_back({"Synthetic sample, n = " + std::to_string(workspace.model.Nsel),
            qbColor(colors::kSynthetic), LegendMark::Box});
    // Measured bars are scaled to the synthetic sample's Nsel, so the entry shows that n, and it
    // appears only when some measured bar has a count.
    if (bars.MeasuredMaxCount > 0)
        frame.legend.push_back({"Measured sample, scaled to n = " + std::to_string(workspace.model.Nsel),
                                qbColor(colors::kMeasured), LegendMark::FilledBox});
    if (workspace.envelope()) {
        frame.legend.push_back({"Envelope, 5–95 %", envelope_colors::kBand, LegendMark::FilledBox});
        frame.legend.push_back({"Envelope, median", envelope_colors::kMedian, LegendMark::Line});
    }
    return framedFigure("histogram", plots.surfaces.pictDist, frame);
}

Figure pearsonFigure(const Workspace& workspace, const MainPlots& plots)
{
    // The diagram draws its own axes.
    FigureFrame frame{"Distribution types of the Pearson family", std::nullopt, std::nullopt, {}};
    // Each sample type gets a dot entry only when the Pearson plot flags it as drawn.
    if (plots.pearson.synthetic)
        frame.legend.push_back({"Synthetic sample", qbColor(colors::kSynthetic), LegendMark::Dot});
    if (plots.pearson.measured)
        frame.legend.push_back({"Measured sample", qbColor(colors::kMeasured), LegendMark::Dot});
    if (plots.pearson.simulated)
        frame.legend.push_back({"Simulated track counts", qbColor(colors::kSimulated), LegendMark::Dot});
    if (workspace.envelope())
        frame.legend.push_back({"Envelope runs", envelope_colors::kCloud, LegendMark::Dot});
    return framedFigure("pearson", plots.surfaces.pictRethati, frame);
}

} // namespace

std::vector<Figure> mainFigures(const Workspace& workspace, const MainPlots& plots)
{
    // This order sets the export order and the two-by-two layout: elevation and profile first,
    // histogram and Pearson second.
    return {elevationFigure(workspace, plots), profileFigure(workspace, plots),
        histogramFigure(workspace, plots), pearsonFigure(workspace, plots)};
}

Figure combinedMainFigure(const Workspace& workspace, const MainPlots& plots)
{
    const std::vector<Figure> figures = mainFigures(workspace, plots);
    return combinedFigure("main-plots", figures, 2);
}

} // namespace kelvara
