// kelvara-cli power: how many grains a two-sample Kolmogorov–Smirnov test needs to tell the
// synthetic sample from a second scenario or from a measured sample.
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "data/age_summary.h"
#include "model/power_curve.h"
#include "platform/numbers.h"

namespace kelvara::cli {
namespace {

constexpr int kMostGrains = 1000;

std::vector<double> syntheticAges(const SynthRequest& request)
{
    const SynthesisModel model = noiseFreeModel(request);
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

std::string joined(const std::vector<double>& values)
{
    std::string text;
    for (const double value : values) {
        if (!text.empty())
            text += ',';
        text += plainText(value);
    }
    return text;
}

// The second scenario: the first one's resolution, age axis and error, with the curves given by
// --against-elev and --against-prof (a curve not given stays the first scenario's).
std::variant<AgePool, std::string> againstScenario(const SynthRequest& first, Options& own)
{
    std::vector<std::string> args{"--layers", first.sevenLayers ? "7" : "11", "--young", plainText(first.ages.young),
        "--old", plainText(first.ages.old)};
    const std::pair<std::string, const std::optional<std::vector<double>>*> curves[]
        = {{"elev", &first.elev}, {"prof", &first.prof}};
    for (const auto& [curve, given] : curves) {
        if (const auto against = own.value("against-" + curve))
            args.insert(args.end(), {"--" + curve, *against});
        else if (*given)
            args.insert(args.end(), {"--" + curve, joined(**given)});
    }
    auto parsed = parseSynthRequest(args);
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return "the second scenario: " + *reason;
    return AgePool{syntheticAges(std::get<SynthRequest>(parsed)), first.error};
}

// The measured sample's single-grain ages, drawn as they are: they carry their own errors.
std::optional<AgePool> measuredScenario(const std::string& path, Options& own, std::ostream& err)
{
    auto input = readSampleInput(path, own.value("kind").value_or(sampleKindOf(path)), own.value("settings"), err);
    if (!input)
        return std::nullopt;
    auto ages = datedAges(*input, err);
    if (!ages)
        return std::nullopt;
    return AgePool{std::move(*ages), std::nullopt};
}

std::variant<std::vector<int>, std::string> sampleSizes(Options& own)
{
    bool numberOk = true;
    const auto list = own.numberList("sizes", numberOk);
    if (!numberOk)
        return own.error();
    std::vector<int> sizes;
    for (const double size : list.value_or(std::vector<double>{20, 40, 60, 80, 100, 120})) {
        if (size != std::floor(size) || size < 1 || size > kMostGrains)
            return "--sizes must hold whole numbers from 1 to " + std::to_string(kMostGrains);
        sizes.push_back(static_cast<int>(size));
    }
    return sizes;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(args,
        {"against", "against-elev", "against-prof", "kind", "settings", "sizes", "runs", "threads"},
        {"bin-width", "nsel", "select", "svg"});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("power", *reason, err);
    auto& [request, own] = std::get<SynthArguments>(parsed);
    const bool againstFile = own.has("against");
    if (againstFile == (own.has("against-elev") || own.has("against-prof")))
        return usageError("power", "give either --against FILE or --against-elev and --against-prof", err);
    const auto sizes = sampleSizes(own);
    const auto runs = wholeNumberOption(own, "runs", 1, kMostRuns, 1000);
    const auto threads = wholeNumberOption(own, "threads", 1, kMostThreads, availableThreads());
    for (const std::string* reason :
        {std::get_if<std::string>(&sizes), std::get_if<std::string>(&runs), std::get_if<std::string>(&threads)})
        if (reason)
            return usageError("power", *reason, err);

    PowerRequest power;
    power.first = AgePool{syntheticAges(request), request.error};
    if (againstFile) {
        auto second = measuredScenario(*own.value("against"), own, err);
        if (!second)
            return kExitFailure;
        power.second = std::move(*second);
    } else {
        auto second = againstScenario(request, own);
        if (const auto* reason = std::get_if<std::string>(&second))
            return usageError("power", *reason, err);
        power.second = std::move(std::get<AgePool>(second));
    }
    power.sizes = std::get<std::vector<int>>(sizes);
    power.runs = std::get<int>(runs);
    power.seed = request.seed;
    MonteCarloControl control;
    control.threads = std::get<int>(threads);
    const auto curve = computePowerCurve(power, control);
    out << nlohmann::ordered_json{{"sizes", curve->sizes}, {"power", curve->power}}.dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("power",
    "power [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--error E] "
    "(--against FILE [--kind cl|gra|ftz] [--settings FILE.set] | --against-elev X,... --against-prof X,...) "
    "[--sizes N,...] [--runs K] [--seed S] [--threads T]",
    run);

}  // namespace
}  // namespace kelvara::cli
