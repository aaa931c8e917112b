// kelvara-cli power: how many grains a two-sample Kolmogorov–Smirnov test needs to tell the
// synthetic sample from a second scenario or from a measured sample.
#include <nlohmann/json.hpp>

#include "analysis/power_curve.h"
#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "data/age_summary.h"

namespace kelvara::cli {
namespace {

std::vector<double> syntheticAges(const SynthRequest& request)
{
    const SynthesisModel model = noiseFreeModel(request);
    // SyntAge is read from index 1, so its element 0 is not among the kSyntheticGrains ages taken.
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

// The second scenario: the first one's resolution, age axis and error, with the curves given by
// --against-elev and --against-prof (a curve not given stays the first scenario's).
std::variant<AgePool, std::string> againstScenario(const SynthRequest& first, Options& options)
{
    // The copy keeps the first request's resolution, axis, error and seed, so only the curves that
    // are given change.
    SynthRequest second = first;
    // Each curve name builds its option name, --against-elev or --against-prof, and points at the
    // request field it replaces.
    for (auto [curve, nodes] : {std::pair{"elev", &second.elev}, std::pair{"prof", &second.prof}}) {
        bool numberOk = true;
        const auto values = options.numberList(std::string("against-") + curve, numberOk);
        if (!numberOk)
            return options.error();
        if (!values)
            continue;
        // A given list is checked against the node count of the first scenario's layer setting
        // before it replaces the curve.
        if (const auto fault = nodeListFault(*values, curve, second.sevenLayers))
            return "the second scenario: " + *fault;
        *nodes = values;
    }
    // Both synthetic scenarios use the first request's error.
    return AgePool{syntheticAges(second), first.error};
}

// The measured sample's single-grain ages, drawn as they are: they carry their own errors.
std::optional<AgePool> measuredScenario(const std::string& path, const SampleKind& kind, Options& options,
                                        std::ostream& err)
{
    auto input = readSampleInput(path, kind.name, options.value("settings"), err);
    if (!input)
        return std::nullopt;
    auto ages = datedAges(*input, err);
    if (!ages)
        return std::nullopt;
    // No error is added, because the measured ages already carry their own.
    return AgePool{std::move(*ages), std::nullopt};
}

std::variant<std::vector<int>, std::string> sampleSizes(Options& options)
{
    bool numberOk = true;
    const auto list = options.numberList("sizes", numberOk);
    if (!numberOk)
        return options.error();
    // With --sizes absent, six default sizes from 20 to 120 grains are used.
    const std::vector<double> given = list.value_or(std::vector<double>{20, 40, 60, 80, 100, 120});
    if (given.size() > static_cast<std::size_t>(kMostPowerSizes))
        return "--sizes holds at most " + std::to_string(kMostPowerSizes) + " sizes";
    std::vector<int> sizes;
    for (const double size : given) {
        // Each size must be a whole number from 1 to kMostPowerGrains, so 25.5 and 0 are refused.
        if (size != std::floor(size) || size < 1 || size > kMostPowerGrains)
            return "--sizes must hold whole numbers from 1 to " + std::to_string(kMostPowerGrains);
        sizes.push_back(static_cast<int>(size));
    }
    return sizes;
}

// Why the runs and sizes together ask for too long a run; nothing when they do not.
std::optional<std::string> drawsFault(int runs, const std::vector<int>& sizes)
{
    // Sizes are summed in long long, and runs is widened in the product, so a large total does not
    // overflow int. With the defaults, the sizes sum to 420 and 1000 runs give 420000 grains.
    long long grains = 0;
    for (const int size : sizes)
        grains += size;
    if (grains * runs <= kMostPowerDraws)
        return std::nullopt;
    return "--runs times the sum of --sizes must be at most " + std::to_string(kMostPowerDraws) + ", not "
        + std::to_string(grains * runs);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(
        args, {.ownOptions = {"against", "against-elev", "against-prof", "kind", "settings", "sizes", "runs", "threads"},
               .unused = {"bin-width", "nsel", "select", "svg"}});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("power", *reason, err);
    auto& [request, options] = std::get<SynthArguments>(parsed);
    const bool againstFile = options.has("against");
    // Exactly one kind of second sample is allowed: --against alone, or at least one of
    // --against-elev and --against-prof without it. Giving both kinds, or neither, fails.
    if (againstFile == (options.has("against-elev") || options.has("against-prof")))
        return usageError("power", "give either --against FILE or --against-elev and --against-prof", err);
    const auto sizes = sampleSizes(options);
    const auto runs = wholeNumberOption(options, "runs", 1, kMostMonteCarloRuns, 1000);
    const auto threads = wholeNumberOption(options, "threads", 1, kMostThreads, availableThreads());
    // All three options are parsed first, and the first fault in the order sizes, runs, threads is
    // reported.
    for (const std::string* reason :
        {std::get_if<std::string>(&sizes), std::get_if<std::string>(&runs), std::get_if<std::string>(&threads)})
        if (reason)
            return usageError("power", *reason, err);
    // The draw budget is checked before any file is read or any age is drawn.
    if (const auto fault = drawsFault(std::get<int>(runs), std::get<std::vector<int>>(sizes)))
        return usageError("power", *fault, err);

    PowerRequest power;
    power.first = AgePool{syntheticAges(request), request.error};
    if (againstFile) {
        const std::string path = *options.value("against");
        // --kind and --settings apply only to the --against file.
        const auto kind = sampleKindOption(options, path);
        if (const auto* reason = std::get_if<std::string>(&kind))
            return usageError("power", *reason, err);
        auto second = measuredScenario(path, std::get<SampleKind>(kind), options, err);
        if (!second)
            return kExitFailure;
        power.second = std::move(*second);
    } else {
        auto second = againstScenario(request, options);
        if (const auto* reason = std::get_if<std::string>(&second))
            return usageError("power", *reason, err);
        power.second = std::move(std::get<AgePool>(second));
    }
    power.sizes = std::get<std::vector<int>>(sizes);
    power.runs = std::get<int>(runs);
    power.seed = request.seed;
    // Only the thread count is set; the other fields keep MonteCarloControl's defaults.
    MonteCarloControl control;
    control.threads = std::get<int>(threads);
    const auto curve = computePowerCurve(power, control);
    // The output has just two keys, sizes and power, written in that order because the JSON is
    // ordered.
    out << nlohmann::ordered_json{{"sizes", curve->sizes}, {"power", curve->power}}.dump() << "\n";
    return kExitOk;
}

// This registers power in the command map during static initialization, with the limits built into
// its usage text.
const CommandRegistration registration("power",
    "power [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--error E] "
    "(--against FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] | --against-elev X,... --against-prof X,...) "
    "[--sizes N,...] [--runs K] [--seed S] [--threads T]\n"
    "    At most " + std::to_string(kMostPowerSizes) + " sizes of 1 to " + std::to_string(kMostPowerGrains)
        + " grains, " + std::to_string(kMostMonteCarloRuns) + " runs, " + std::to_string(kMostPowerDraws)
        + " grains drawn per sample (runs times the sum of the sizes) and " + std::to_string(kMostThreads)
        + " threads.",
    run);

}  // namespace
}  // namespace kelvara::cli
