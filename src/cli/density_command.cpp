// kelvara-cli density: a kernel density estimate (or probability density plot) of a measured sample,
// or of the synthetic working set when no file is given.
#include <nlohmann/json.hpp>

#include "analysis/density.h"
#include "analysis/two_sample_tests.h"
#include "app/density_form.h"
#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "cli/synth_workspace.h"
#include "data/age_summary.h"
#include "data/grain_age_errors.h"
#include "platform/age_limits.h"
#include "platform/numbers.h"

namespace kelvara::cli {
namespace {

// The estimate the options ask for, or the reason it cannot be made; nothing when the sample file
// could not be read (its messages went to err).
std::optional<Result<DensityEstimate>> estimateFor(SynthArguments& arguments, const SampleKind& kind,
                                                   const DensityOptions& density, std::ostream& err)
{
    // Three outcomes: an estimate, a reason it cannot be made, or nothing when the file failed to
    // load.
    Options& options = arguments.options;
    // Without a file, the working set of the synthetic model built from the request is estimated.
    if (options.positional().empty()) {
        const Workspace workspace = workspaceFor(arguments.request);
        return kernelDensity(workingSetAges(workspace.model), density);
    }
    auto input = readSampleInput(options.positional().front(), kind.name, options.value("settings"), err);
    if (!input)
        return std::nullopt;
    const auto ages = datedAges(*input, err);
    if (!ages)
        return std::nullopt;
    // Without --pdp, a kernel density of the dated ages.
    if (!options.has("pdp"))
        return kernelDensity(*ages, density);
    // Default constants are used here. The summary supplies each grain's age standard error.
    const AgeSummary summary = summarizeAges(input->sample, input->settings, AgeConstants{});
    const AgesWithErrors grains = agesWithErrors(input->sample, summary.ageSE);
    // Only grains that have an error are kept. When none are left, the error carries an empty
    // path.
    if (grains.ages.empty())
        return LoadError{"", 0, "no grain's age has an error"};
    return probabilityDensity(grains.ages, grains.errors, density);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The flags --log, --adaptive and --pdp are added alongside the kind, settings, bandwidth and
    // point options; --svg is listed as unused.
    auto parsed = parseSynthArguments(args, {.ownOptions = {"kind", "settings", "bandwidth", "points"},
                                             .ownFlags = {"log", "adaptive", "pdp"},
                                             .unused = {"svg"},
                                             .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("density", *reason, err);
    auto& arguments = std::get<SynthArguments>(parsed);
    Options& options = arguments.options;
    if (options.positional().size() > 1)
        return usageError("density", "give at most one sample file", err);
    // Left default-constructed when no file is given; estimateFor only reads it when there is a
    // file.
    SampleKind kind;
    if (!options.positional().empty()) {
        const auto chosen = sampleKindOption(options, options.positional().front());
        if (const auto* reason = std::get_if<std::string>(&chosen))
            return usageError("density", *reason, err);
        kind = std::get<SampleKind>(chosen);
    }
    // Checked after the file count, so --pdp without a file gets its own message.
    if (options.has("pdp") && options.positional().empty())
        return usageError("density", "--pdp needs a sample file: synthetic ages carry no errors", err);
    if (options.has("pdp") && (options.has("bandwidth") || options.has("adaptive")))
        return usageError("density", "--pdp takes neither --bandwidth nor --adaptive", err);

    DensityOptions density;
    density.logScale = options.has("log");
    density.adaptive = options.has("adaptive");
    bool numberOk = true;
    // Gives nothing when --bandwidth is absent. numberOk turns false when its value is not a
    // number.
    density.bandwidth = options.number("bandwidth", numberOk);
    if (!numberOk)
        return usageError("density", options.error(), err);
    // Accepts (0, kWidestBandwidth]. NaN fails both comparisons and is refused.
    if (density.bandwidth && !(*density.bandwidth > 0 && *density.bandwidth <= kWidestBandwidth))
        return usageError("density", "--bandwidth must be a positive number of at most " + plainText(kWidestBandwidth),
                          err);
    // Defaults to the estimate's own point count and must lie in 2..kMostDensityPoints.
    const auto points = wholeNumberOption(options, "points", 2, kMostDensityPoints, density.points);
    if (const auto* reason = std::get_if<std::string>(&points))
        return usageError("density", *reason, err);
    density.points = std::get<int>(points);

    const auto estimate = estimateFor(arguments, kind, density, err);
    // The file's messages have already gone to err.
    if (!estimate)
        return kExitFailure;
    // Only the reason is printed, because the error from estimateFor carries no useful path.
    if (!*estimate) {
        err << "kelvara-cli density: " << estimate->error().reason << "\n";
        return kExitFailure;
    }
    const DensityEstimate& result = estimate->value();
    // With method None, the bandwidth and its method are written as null.
    const bool none = result.method == BandwidthMethod::None;
    const nlohmann::ordered_json json{
        {"bandwidth", none ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(result.bandwidth)},
        {"bandwidth_method",
         none ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(bandwidthMethodName(result.method))},
        {"log", result.logScale},
        {"x", result.x},
        {"density", result.density}};
    out << json.dump() << "\n";
    return kExitOk;
}

// The usage text is built at static initialisation from the same limits the checks use.
const CommandRegistration registration("density",
    "density [FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] [--pdp]] [--log] [--adaptive] [--bandwidth B] "
    "[--points N] [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--nsel N] [--select N] "
    "[--error E] [--seed S]\n"
    "    At most " + std::to_string(kMostDensityPoints) + " points; a bandwidth above 0 and at most "
        + plainText(kWidestBandwidth) + " (Ma, or natural-log units with --log).",
    run);

}  // namespace
}  // namespace kelvara::cli
