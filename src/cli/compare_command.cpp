// kelvara-cli compare: the synthetic working set against a measured sample, by the two-sample
// Kolmogorov–Smirnov and Kuiper tests, with the comparison plots as SVG on request.
#include <nlohmann/json.hpp>

#include "analysis/two_sample_tests.h"
#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "cli/synth_model.h"
#include "cli/synth_plots.h"
#include "data/age_summary.h"
#include "data/measured_ages.h"
#include "model/synthetic_statistics.h"
#include "plots/cdf_plot.h"
#include "plots/measured_histogram.h"
#include "plots/radial_plot.h"
#include "plots/svg_writer.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

Json testsJson(const std::optional<TwoSampleTests>& tests, std::size_t workingSet, std::size_t measured)
{
    Json result;
    result["n_working_set"] = workingSet;
    result["n_measured"] = measured;
    result["ks"] = tests ? Json{{"d", tests->ks.d}, {"p", tests->ks.p}} : Json(nullptr);
    result["kuiper"] = tests ? Json{{"v", tests->kuiper.v}, {"p", tests->kuiper.p}} : Json(nullptr);
    result["ks_method"] = tests ? Json(tests->ks.exact ? "exact" : "asymptotic") : Json(nullptr);
    return result;
}

// The radial plot, the cumulative distributions and the histogram with the measured sample
// behind the synthetic bars.
Result<std::vector<std::string>> writePlots(const SynthesisModel& model, const SynthRequest& request,
                                            const MeasuredData& sample, const AgeSummary& summary,
                                            const std::optional<TwoSampleTests>& tests)
{
    const std::vector<double> measured = measuredAges(sample);
    Surface radial = makeRadialSurface();
    drawRadialPlot(countedGrains(sample), summary.central, CALCnumbersSYNT(model).statistics.SynMean,
                   AgeConstants{}.LambdaD, radial);
    Surface cdf = makeCdfSurface();
    drawCdfPlot(workingSetAges(model), measured, tests, cdf);
    SynthesisPlots plots = drawSynthPlots(model, request);
    drawBarsWithMeasured(plots.histogram, {measured, model.Nsel}, request.ages, request.binWidth,
                         plots.surfaces.pictDist, plots.surfaces.pictVertBar, loadedPlotPlaces().pictVertBar,
                         plots.lblBARside);
    const Surface* const written[] = {&radial, &cdf, &plots.surfaces.pictDist};
    return writeSvgFiles(written, *request.svgFolder);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(args, {.ownOptions = {"kind", "settings"}, .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("compare", *reason, err);
    auto& [request, options] = std::get<SynthArguments>(parsed);
    if (options.positional().size() != 1)
        return usageError("compare", "give exactly one sample file", err);
    const std::string& path = options.positional().front();
    const std::string kind = options.value("kind").value_or(sampleKindOf(path));
    if (!isSampleKind(kind))
        return usageError("compare", "--kind must be cl, gra or ftz, not " + kind, err);
    auto input = readSampleInput(path, kind, options.value("settings"), err);
    if (!input)
        return kExitFailure;
    const auto measured = datedAges(*input, err);
    if (!measured)
        return kExitFailure;
    const MeasuredData& sample = input->sample;
    const AgeSummary summary = summarizeAges(sample, input->settings, AgeConstants{});

    // As in the window, the working set follows the measured grain count unless told otherwise.
    if (!options.has("nsel"))
        request.nsel = sample.Ngrain;
    const SynthesisModel model = synthesizeRequest(request);
    const auto tests = compareSamples(workingSetAges(model), *measured);
    if (request.svgFolder) {
        const auto result = writePlots(model, request, sample, summary, tests);
        if (!result) {
            err << result.error().describe() << "\n";
            return kExitFailure;
        }
    }
    out << testsJson(tests, workingSetAges(model).size(), measured->size()).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("compare",
    "compare FILE [--kind cl|gra|ftz] [--settings FILE.set] [--layers 7|11] [--elev X,...] [--prof X,...] "
    "[--young A] [--old B] [--bin-width W] [--nsel N] [--select N] [--error E] [--seed S] [--svg DIR]",
    run);

}  // namespace
}  // namespace kelvara::cli
