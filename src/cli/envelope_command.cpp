// kelvara-cli envelope: the spread of many random selections and errors of one synthetic sample.
#include "app/envelope_json.h"
#include "cli/command.h"
#include "cli/synth_arguments.h"
#include "model/envelope.h"
#include "plots/histogram_bands.h"

namespace kelvara::cli {
namespace {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Adds --runs and --threads; --svg is listed as unused.
    auto parsed = parseSynthArguments(args, {.ownOptions = {"runs", "threads"}, .unused = {"svg"}});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("envelope", *reason, err);
    SynthArguments& arguments = std::get<SynthArguments>(parsed);
    // Defaults to 1000 runs and accepts 1..kMostMonteCarloRuns.
    const auto runs = wholeNumberOption(arguments.options, "runs", 1, kMostMonteCarloRuns, 1000);
    if (const auto* reason = std::get_if<std::string>(&runs))
        return usageError("envelope", *reason, err);
    // Defaults to the available thread count and is capped at kMostThreads.
    const auto threads = wholeNumberOption(arguments.options, "threads", 1, kMostThreads, availableThreads());
    if (const auto* reason = std::get_if<std::string>(&threads))
        return usageError("envelope", *reason, err);

    MonteCarloControl control;
    control.threads = std::get<int>(threads);
    const SynthRequest& request = arguments.request;
    // The noise-free model is degraded by the requested selection and error once per run, from the
    // given seed, and binned on the requested age axis and bin width.
    const auto envelope = computeEnvelope(
        histogramEnvelopeRequest(noiseFreeModel(request), Degradation{request.select, request.error},
                                 std::get<int>(runs), request.seed, request.ages, request.binWidth),
        control);
    out << envelopeJson(*envelope).dump() << "\n";
    return kExitOk;
}

// The usage line lists the run and thread limits the checks above enforce.
const CommandRegistration registration("envelope",
    "envelope [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--bin-width W] [--nsel N] "
    "[--select N] [--error E] [--runs K] [--seed S] [--threads T]\n"
    "    At most " + std::to_string(kMostMonteCarloRuns) + " runs and " + std::to_string(kMostThreads) + " threads.",
    run);

}  // namespace
}  // namespace kelvara::cli
