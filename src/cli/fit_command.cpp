// kelvara-cli fit: the profile a measured sample supports, with its uncertainty.
#include <nlohmann/json.hpp>

#include <cmath>
#include <tuple>

#include "analysis/posterior_draws.h"
#include "analysis/profile_fit.h"
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// Why --free asks for what a detrital sample cannot give, or a usage fault; nothing for "profile".
struct FreeFault {
    std::string reason;
    int status;
};

std::optional<FreeFault> freeFault(const Options& options)
{
    const std::string free = options.value("free").value_or("profile");
    if (free == "profile")
        return std::nullopt;
    if (free == "elevation" || free == "both")
        return FreeFault{"--free " + free + " is refused: " + kElevationNeedsBedrock, kExitFailure};
    return FreeFault{"--free must be profile, elevation or both, not " + free, kExitUsage};
}

// The nodes --lock names (positions from 1, bottom to top) as one flag per node in use; the
// elevation curve is fixed anyway, so "elev:" locks change nothing.
std::variant<std::vector<bool>, std::string> lockedNodes(const Options& options, std::size_t nodes)
{
    std::vector<bool> locked(nodes, false);
    const auto text = options.value("lock");
    if (!text)
        return locked;
    const auto colon = text->find(':');
    const std::string curve = text->substr(0, colon);
    if (colon == std::string::npos || (curve != "prof" && curve != "elev"))
        return "--lock must be prof:I,... or elev:I,... with node positions from 1, bottom to top";
    const auto positions = parseNumberList(text->substr(colon + 1));
    if (const auto* item = std::get_if<std::string>(&positions))
        return "--lock holds a position that is not a number: \"" + *item + "\"";
    for (const double position : std::get<std::vector<double>>(positions)) {
        if (position != std::floor(position) || position < 1 || position > static_cast<double>(nodes))
            return "--lock positions must be whole numbers from 1 to " + std::to_string(nodes);
        if (curve == "prof")
            locked[static_cast<std::size_t>(position) - 1] = true;
    }
    return locked;
}

Json bandJson(const Band& band)
{
    return Json{{"q05", band.lo}, {"q50", band.median}, {"q95", band.hi}};
}

Json fitJson(const ProfileFit& fit, const SynthesisModel& model)
{
    const auto percentOfAxis = [&fit](double age) { return (age - fit.axis.young) / (fit.axis.old - fit.axis.young) * 100; };
    Json prof = Json::array();
    for (const double age : fit.bestAges)
        prof.push_back(percentOfAxis(age));
    Json elev = Json::array();
    Json elevBands = Json::array();
    for (const int slot : nodesInUse(model.sevenLayers)) {
        const double percent = model.ElevNode[0][slot] / layout::pictElev.width * 100;
        elev.push_back(percent);
        elevBands.push_back(bandJson(Band{percent, percent, percent}));
    }
    Json ageBands = Json::array();
    for (const Band& band : fit.ageBands)
        ageBands.push_back(bandJson(band));
    Json unconstrained = Json::array();
    for (const std::size_t node : fit.unconstrained)
        unconstrained.push_back(node + 1);
    return Json{{"young", fit.axis.young},
                {"old", fit.axis.old},
                {"notices", fit.notices},
                {"best", {{"prof", prof}, {"prof_ages", fit.bestAges}, {"elev", elev}, {"dispersion", fit.bestSigma}}},
                {"posterior", {{"prof_ages", ageBands}, {"elev", elevBands}, {"dispersion", bandJson(fit.sigmaBand)}}},
                {"unconstrained", unconstrained},
                {"log_likelihood", fit.logLikelihood},
                {"ppc_p", fit.check.p},
                {"consistent", fit.check.consistent()},
                {"rhat_max", fit.rhatMax},
                {"ess_min", fit.essMin},
                {"acceptance", fit.acceptance}};
}

// The request from the options, or a usage fault.
std::variant<ProfileFitRequest, std::string> fitRequest(SynthArguments& arguments)
{
    Options& options = arguments.options;
    ProfileFitRequest request;
    request.model = noiseFreeModel(arguments.request);
    request.axis = arguments.request.ages;
    request.seed = arguments.request.seed;
    auto locked = lockedNodes(options, nodesInUse(request.model.sevenLayers).size());
    if (auto* reason = std::get_if<std::string>(&locked))
        return std::move(*reason);
    request.locked = std::get<std::vector<bool>>(locked);
    request.threads = availableThreads();
    for (auto [name, low, high, target] : {std::tuple{"steps", 100, 1000000, &request.steps},
                                           std::tuple{"chains", 2, kMostThreads, &request.chains},
                                           std::tuple{"threads", 1, kMostThreads, &request.threads}}) {
        const auto value = wholeNumberOption(options, name, low, high, *target);
        if (const auto* reason = std::get_if<std::string>(&value))
            return *reason;
        *target = std::get<int>(value);
    }
    return request;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(args, {.ownOptions = {"kind", "settings", "free", "lock", "steps", "chains",
                                                            "threads", "draws"},
                                             .unused = {"bin-width", "nsel", "select", "error", "svg"},
                                             .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("fit", *reason, err);
    auto& arguments = std::get<SynthArguments>(parsed);
    Options& options = arguments.options;
    if (options.positional().size() != 1)
        return usageError("fit", "give exactly one sample file", err);
    if (const auto fault = freeFault(options)) {
        if (fault->status == kExitUsage)
            return usageError("fit", fault->reason, err);
        err << "kelvara-cli fit: " << fault->reason << "\n";
        return fault->status;
    }
    const std::string path = options.positional().front();
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("fit", *reason, err);
    auto request = fitRequest(arguments);
    if (const auto* reason = std::get_if<std::string>(&request))
        return usageError("fit", *reason, err);

    const auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    if (!input)
        return kExitFailure;
    const auto data = peakDataOf(input->sample, input->settings, AgeConstants{}, path, "a fit needs");
    const auto fit = data ? fitProfile(data.value(), std::get<ProfileFitRequest>(request)) : data.error();
    if (!fit) {
        err << "kelvara-cli fit: " << fit.error().reason << "\n";
        return kExitFailure;
    }
    if (const auto draws = options.value("draws"))
        if (const auto failure = writePosteriorDrawsCsv(*draws, fit.value().draws)) {
            err << "kelvara-cli fit: " << failure->describe() << "\n";
            return kExitFailure;
        }
    out << jsonLine(fitJson(fit.value(), std::get<ProfileFitRequest>(request).model)) << "\n";
    return kExitOk;
}

const CommandRegistration registration("fit",
    "fit FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] [--layers 7|11] [--elev X,...] [--prof X,...] [--young A]\n"
    "    [--old B] [--free profile] [--lock prof:I,...] [--steps N] [--chains C] [--seed S] [--threads T]\n"
    "    [--draws FILE.csv]\n"
    "    Fits the profile's node ages and the dispersion to the sample's counts (or ages with errors), the\n"
    "    elevation curve as given, and samples their posterior with C Markov chains (default 4) of N steps\n"
    "    (default 2000) after a warm-up of as many. JSON: {young, old (the axis, widened to hold the measured\n"
    "    ages, with a notice), notices, best: {prof (percent of the plot width, bottom to top, as --prof),\n"
    "    prof_ages (Ma), elev, dispersion}, posterior: {prof_ages, elev, dispersion: {q05, q50, q95}},\n"
    "    unconstrained (node positions no grain is read near), log_likelihood, ppc_p (predictive check),\n"
    "    consistent (ppc_p >= 0.05), rhat_max, ess_min, acceptance}. --lock keeps nodes (positions from 1,\n"
    "    bottom to top); --free elevation or both is refused, as a detrital sample cannot tell the curves\n"
    "    apart. --draws writes every kept draw as CSV (chain, step, node ages, dispersion, log_likelihood).\n"
    "    The same seed gives the same numbers on any number of threads.",
    run);

}  // namespace
}  // namespace kelvara::cli
