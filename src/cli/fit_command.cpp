// kelvara-cli fit: the curves a measured sample (and bedrock ages) support, with their uncertainty.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "analysis/posterior_draws.h"
#include "analysis/profile_fit.h"
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/fit_bedrock.h"
#include "cli/sample_input.h"
#include "cli/synth_arguments.h"
#include "model/nodes.h"
#include "platform/utf8_text.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// The curves --free names, or a usage fault.
std::variant<FitCurves, std::string> freeCurves(const Options& options)
{
    // An absent --free counts as profile, the one setting that run accepts without --bedrock.
    const std::string free = options.value("free").value_or("profile");
    if (const auto curves = fitCurvesNamed(free))
        return *curves;
    return "--free must be profile, elevation or both, not " + free;
}

// The groups of --lock, each "prof:..." or "elev:...", split where the next one starts.
std::vector<std::string> lockGroups(const std::string& text)
{
    std::vector<std::string> groups;
    std::size_t start = 0;
    while (true) {
        // The earlier of the two markers starts the next group. Because npos is the largest
        // size_t, min returns npos only when neither marker remains. Splitting on the markers, not
        // on every comma, keeps a group's own positions together: "prof:1,7,elev:1" becomes
        // "prof:1,7" and "elev:1".
        const std::size_t next = std::min(text.find(",prof:", start), text.find(",elev:", start));
        groups.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos)
            return groups;
        // This steps past the comma, so the next group begins at its curve name.
        start = next + 1;
    }
}

// The nodes --lock names (positions from 1, bottom to top) as one flag per node in use of each
// curve; locks on a curve the fit holds change nothing.
std::variant<std::pair<std::vector<bool>, std::vector<bool>>, std::string> lockedNodes(const Options& options,
                                                                                     std::size_t nodes)
{
    // Both flag vectors have one entry per node in use, so a position maps to an index. A curve
    // that --lock never names stays all false.
    std::vector<bool> profile(nodes, false);
    std::vector<bool> elevation(nodes, false);
    const auto text = options.value("lock");
    if (!text)
        return std::pair{profile, elevation};
    for (const std::string& group : lockGroups(*text)) {
        const auto colon = group.find(':');
        const std::string curve = group.substr(0, colon);
        // A group without a colon, such as "3", is caught by the npos test, because substr(0,
        // npos) would otherwise take the whole group as the curve name. Any curve name other than
        // prof or elev also fails the whole option.
        if (colon == std::string::npos || (curve != "prof" && curve != "elev"))
            return "--lock must be prof:I,..., elev:I,... or both (prof:I,...,elev:I,...) with node positions from 1, "
                   "bottom to top";
        const auto positions = parseNumberList(group.substr(colon + 1));
        if (const auto* item = std::get_if<std::string>(&positions))
            return "--lock holds a position that is not a number: \"" + *item + "\"";
        for (const double position : std::get<std::vector<double>>(positions)) {
            // Position p sets index p-1, so position 1 is the bottom node. With 7 nodes, 7 locks
            // the top node, while 8, 0 or 2.5 is refused. Repeating a position only sets the same
            // flag again.
            if (position != std::floor(position) || position < 1 || position > static_cast<double>(nodes))
                return "--lock positions must be whole numbers from 1 to " + std::to_string(nodes);
            (curve == "prof" ? profile : elevation)[static_cast<std::size_t>(position) - 1] = true;
        }
    }
    return std::pair{profile, elevation};
}

Json bandJson(const Band& band)
{
    return Json{{"q05", band.lo}, {"q50", band.median}, {"q95", band.hi}};
}

Json bandsJson(const std::vector<Band>& bands)
{
    Json json = Json::array();
    for (const Band& band : bands)
        json.push_back(bandJson(band));
    return json;
}

Json fitJson(const ProfileFit& fit, const std::optional<BedrockInput>& bedrock)
{
    // This maps an age to a percent of the age axis. With young 0 and old 200 Ma, 50 Ma gives 25,
    // which is the scale that --prof takes.
    const auto percentOfAxis = [&fit](double age) { return (age - fit.axis.young) / (fit.axis.old - fit.axis.young) * 100; };
    Json prof = Json::array();
    for (const double age : fit.bestAges)
        prof.push_back(percentOfAxis(age));
    Json unconstrained = Json::array();
    // Node indices are reported from 1, the same numbering --lock uses.
    for (const std::size_t node : fit.unconstrained)
        unconstrained.push_back(node + 1);
    Json json{{"young", fit.axis.young},
              {"old", fit.axis.old},
              {"notices", fit.notices},
              {"best", {{"prof", prof}, {"prof_ages", fit.bestAges}, {"elev", fit.bestElevation}, {"dispersion", fit.bestSigma}}},
              {"posterior", {{"prof_ages", bandsJson(fit.ageBands)}, {"elev", bandsJson(fit.elevationBands)},
                             {"dispersion", bandJson(fit.sigmaBand)}}},
              {"unconstrained", unconstrained},
              {"log_likelihood", fit.logLikelihood},
              {"ppc_p", fit.check.p},
              {"consistent", fit.check.consistent()},
              {"rhat_max", fit.rhatMax},
              {"ess_min", fit.essMin},
              {"acceptance", fit.acceptance}};
    if (bedrock) {
        // The bedrock warnings are appended after the fit's own notices, so the JSON keeps a
        // single notices list.
        json["bedrock"] = {{"samples", fit.bedrockSamples},
                           {"log_likelihood", fit.bedrockLogLikelihood},
                           {"elev_axis_max", bedrock->elevationAxisMax}};
        for (const std::string& warning : bedrock->warnings)
            json["notices"].push_back(warning);
    }
    return json;
}

// The request from the options, or a usage fault.
std::variant<ProfileFitRequest, std::string> fitRequest(SynthArguments& arguments)
{
    Options& options = arguments.options;
    ProfileFitRequest request;
    // The model is built without noise from the scenario arguments. Its layer setting fixes how
    // many nodes --lock may name.
    request.model = noiseFreeModel(arguments.request);
    request.axis = arguments.request.ages;
    request.seed = arguments.request.seed;
    const auto free = freeCurves(options);
    if (const auto* reason = std::get_if<std::string>(&free))
        return *reason;
    request.free = std::get<FitCurves>(free);
    auto locked = lockedNodes(options, nodesInUse(request.model.sevenLayers).size());
    if (auto* reason = std::get_if<std::string>(&locked))
        return std::move(*reason);
    std::tie(request.locked, request.elevationLocked) = std::get<0>(std::move(locked));
    // Set before the loop because each target's current value is passed to wholeNumberOption as
    // the default. An absent --threads therefore means every available thread, and steps and
    // chains keep the request's own defaults.
    request.threads = availableThreads();
    // Each tuple pairs an option name with its bounds and the request field it fills. The first
    // option that is out of range or not a whole number stops the parse.
    for (auto [name, low, high, target] : {std::tuple{"steps", kFewestFitSteps, kMostFitSteps, &request.steps},
                                           std::tuple{"chains", kFewestFitChains, kMostFitChains, &request.chains},
                                           std::tuple{"threads", 1, kMostThreads, &request.threads}}) {
        const auto value = wholeNumberOption(options, name, low, high, *target);
        if (const auto* reason = std::get_if<std::string>(&value))
            return *reason;
        *target = std::get<int>(value);
    }
    return request;
}

// Failures found after the command line was accepted exit with kExitFailure, not usageError's
// kExitUsage, so a caller can tell the two apart.
int fail(const std::string& reason, std::ostream& err)
{
    err << "kelvara-cli fit: " << reason << "\n";
    return kExitFailure;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(args, {.ownOptions = {"kind", "settings", "free", "lock", "steps", "chains",
                                                            "threads", "draws", "bedrock", "dem", "elev-max"},
                                             .unused = {"bin-width", "nsel", "select", "error", "svg"},
                                             .positional = true});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("fit", *reason, err);
    auto& arguments = std::get<SynthArguments>(parsed);
    Options& options = arguments.options;
    // Exactly one positional argument is allowed: the sample file.
    if (options.positional().size() != 1)
        return usageError("fit", "give exactly one sample file", err);
    const std::string path = options.positional().front();
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("fit", *reason, err);
    auto requested = fitRequest(arguments);
    if (const auto* reason = std::get_if<std::string>(&requested))
        return usageError("fit", *reason, err);
    // Bedrock option faults are usage errors, like the earlier option checks.
    const auto bedrockPlace = bedrockOptions(options);
    if (const auto* reason = std::get_if<std::string>(&bedrockPlace))
        return usageError("fit", *reason, err);
    auto& request = std::get<ProfileFitRequest>(requested);
    const auto& place = std::get<std::optional<BedrockOptions>>(bedrockPlace);
    // A value other than profile can only come from an explicit --free, because freeCurves
    // defaults to profile. That is what the dereference of value("free") relies on.
    if (request.free != FitCurves::Profile && !place)
        return fail("--free " + *options.value("free") + " is refused without --bedrock: " + kElevationNeedsBedrock, err);

    std::optional<BedrockInput> bedrock;
    // Bedrock input is read before the sample, so a bad CSV or DEM fails early. The whole input is
    // kept for the JSON's elev_axis_max and warnings, and only the ages go into the request.
    if (place) {
        auto input = readBedrockInput(*place);
        if (!input)
            return fail(input.error().describe(), err);
        bedrock = std::move(input.value());
        request.bedrock = bedrock->ages;
    }
    const auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    // readSampleInput writes its own message to err, so only the exit status is returned here.
    if (!input)
        return kExitFailure;
    const auto data = peakDataOf(input->sample, input->settings, AgeConstants{}, displayText(path), "a fit needs");
    // The size check needs the grain count, so it runs only when data was read. A failed read
    // skips it and is reported through fit below.
    if (const auto fault = data ? fitSizeFault(request.steps, request.chains, data.value()) : std::nullopt)
        return usageError("fit", *fault, err);
    // When data failed, its error becomes fit's error, so a single check reports both cases.
    const auto fit = data ? fitProfile(data.value(), request) : data.error();
    if (!fit)
        return fail(fit.error().reason, err);
    // The draws CSV is written before the JSON line. If writing it fails, nothing is printed to
    // out.
    if (const auto draws = options.value("draws"))
        if (const auto failure = writePosteriorDrawsCsv(*draws, fit.value().draws))
            return fail(failure->describe(), err);
    out << jsonLine(fitJson(fit.value(), bedrock)) << "\n";
    return kExitOk;
}

// This registers fit during static initialization, in the map that main searches. The usage text
// is assembled then from the limit constants.
const CommandRegistration registration("fit",
    "fit FILE [--kind cl|gra|ftz|ages] [--settings FILE.set] [--layers 7|11] [--elev X,...] [--prof X,...] [--young A]\n"
    "    [--old B] [--free profile|elevation|both] [--lock prof:I,...,elev:I,...] [--bedrock FILE.csv [--dem DEM]\n"
    "    [--elev-max M]] [--steps N] [--chains C] [--seed S] [--threads T] [--draws FILE.csv]\n"
    "    Fits the profile's node ages and the dispersion to the sample's counts (or ages with errors), the\n"
    "    elevation curve as given (--free profile, the default), and samples their posterior with C Markov\n"
    "    chains (default 4) of N steps (default 2000) after a warm-up of as many. --bedrock adds bedrock ages (CSV with a header: x,y or\n"
    "    lon,lat, elevation (optional with --dem), age, age_se in Ma): their Gaussian likelihood around the\n"
    "    profile at their elevations joins the sample's, and --free elevation (the elevation curve's nodes and\n"
    "    the dispersion, the profile as given) or both (every node) becomes possible; without bedrock ages it is\n"
    "    refused, as a detrital sample cannot tell the curves apart. Their elevations are put in percent of the\n"
    "    elevation axis maximum, as the nodes are: --elev-max M (m), else the DEM's elev_axis_max as\n"
    "    `catchment DEM` reports it; the DEM also gives missing elevations and places lon,lat. Samples below\n"
    "    0 m or above the axis maximum are refused. JSON: {young, old (the axis, widened to hold the measured\n"
    "    and bedrock ages, with a notice), notices, best: {prof (percent of the plot width, bottom to top, as\n"
    "    --prof), prof_ages (Ma), elev (percent of the elevation axis, as --elev), dispersion}, posterior:\n"
    "    {prof_ages, elev, dispersion: {q05, q50, q95}}, unconstrained (profile node positions no grain or\n"
    "    bedrock sample is read near), log_likelihood (with the bedrock term), ppc_p (predictive check),\n"
    "    consistent (ppc_p >= 0.05), rhat_max, ess_min, acceptance, bedrock: {samples, log_likelihood (its term\n"
    "    at the best fit), elev_axis_max} with --bedrock}. --lock keeps nodes (positions from 1, bottom to top;\n"
    "    prof:1,7,elev:1 locks in both curves). --draws writes every kept draw as CSV (chain, step, node ages,\n"
    "    elevation nodes when they are free, dispersion, log_likelihood). The same seed gives the same numbers\n"
    "    on any number of threads.\n"
    "    At most " + std::to_string(kMostFitSteps) + " steps, " + std::to_string(kMostFitChains) + " chains, "
        + std::to_string(kMostThreads) + " threads,\n"
        "    steps times chains " + std::to_string(kMostFitChainSteps) + " and steps times chains times grains "
        + std::to_string(kMostFitWork) + "; past " + std::to_string(kMostKeptFitDraws) + " draws over all\n"
        "    chains each chain keeps only every k-th step (the CSV's step column counts every step).",
    run);

}  // namespace
}  // namespace kelvara::cli
