// kelvara-cli compare: the synthetic working set against a measured sample, by the two-sample
// Kolmogorov–Smirnov and Kuiper tests, with the comparison plots as SVG on request.
#include <nlohmann/json.hpp>

#include "analysis/two_sample_tests.h"
#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "app/comparison_form.h"
#include "app/synthesis_pipeline.h"
#include "cli/synth_workspace.h"
#include "data/age_summary.h"
#include "model/working_set.h"
#include "plots/svg_writer.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// The two counts are always written. Every test field is null when compareSamples gave no result.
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

// The comparison window's radial plot and cumulative distributions, and the histogram with the
// measured sample behind the synthetic bars.
Result<std::vector<std::string>> writePlots(Workspace workspace, const std::string& folder)
{
    // The workspace is taken by value, so turning on the measured bars does not touch the caller's
    // copy.
    workspace.switches.ShowMeasuredBars = 1;
    ComparisonForm comparison(workspace);
    // Refreshed before its surfaces are read, so the radial and cumulative plots hold the current
    // comparison.
    comparison.refresh();
    const MainPlots plots = drawSnapshot(workspace);
    // Files are written in this order: radial plot, cumulative distributions, histogram.
    const Surface* const written[] = {&comparison.radial, &comparison.cdf, &plots.surfaces.pictDist};
    return writeSvgFiles(written, folder);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Only --kind and --settings are added to the general synthesis options, and positional
    // arguments are allowed for the sample file.
    auto parsed = parseSynthArguments(args, {.ownOptions = {"kind", "settings"}, .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("compare", *reason, err);
    auto& [request, options] = std::get<SynthArguments>(parsed);
    if (options.positional().size() != 1)
        return usageError("compare", "give exactly one sample file", err);
    const std::string& path = options.positional().front();
    // The kind comes from --kind or from the file's path.
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("compare", *reason, err);
    // readSampleInput and datedAges write their own messages to err, so these failures only return
    // the status.
    auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    if (!input)
        return kExitFailure;
    const auto measured = datedAges(*input, err);
    if (!measured)
        return kExitFailure;
    // As in the window, the working set follows the measured grain count unless told otherwise.
    if (!options.has("nsel"))
        request.nsel = input->sample.Ngrain;
    // Built after nsel may have been set from the sample, so the working set has the measured
    // grain count.
    Workspace workspace = workspaceFor(request);
    const SynthesisModel& model = workspace.model;
    const auto tests = compareSamples(workingSetAges(model), *measured);
    if (request.svgFolder) {
        // The sample and its age summary are only set for the plots; the tests above do not use
        // them.
        workspace.sample = input->sample;
        workspace.ageSummary = summarizeAges(workspace.sample, input->settings, workspace.constants);
        const auto result = writePlots(std::move(workspace), *request.svgFolder);
        if (!result) {
            err << result.error().describe() << "\n";
            return kExitFailure;
        }
    }
    out << testsJson(tests, workingSetAges(model).size(), measured->size()).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("compare",
    "compare FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] [--layers 7|11] [--elev X,...] [--prof X,...] "
    "[--young A] [--old B] [--bin-width W] [--nsel N] [--select N] [--error E] [--seed S] [--svg DIR]",
    run);

}  // namespace
}  // namespace kelvara::cli
