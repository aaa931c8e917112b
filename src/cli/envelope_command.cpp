// kelvara-cli envelope: the spread of many random selections and errors of one synthetic sample.
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/synth_arguments.h"
#include "model/envelope.h"
#include "model/layout.h"
#include "plots/histogram_bands.h"
#include "plots/pearson_plot.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

Json bandJson(const Band& band)
{
    return {{"lo", band.lo}, {"median", band.median}, {"hi", band.hi}};
}

Json bandJson(const std::optional<Band>& band)
{
    return band ? bandJson(*band) : Json(nullptr);
}

Json envelopeJson(const Envelope& envelope)
{
    Json bars = Json::array();
    for (const Band& band : envelope.bars)
        bars.push_back(bandJson(band));
    Json cloud = Json::array();
    for (const RunMoments& moments : envelope.cloud) {
        const PearsonPoint point = pearsonPoint(moments.skewness, moments.kurtosis, layout::pictRethati.width,
                                                layout::pictRethati.height);
        cloud.push_back({point.beta1, point.beta2});
    }
    return {{"runs", envelope.runs}, {"bars", bars}, {"mean", bandJson(envelope.mean)},
        {"skew", bandJson(envelope.skewness)}, {"kurt", bandJson(envelope.kurtosis)}, {"pearson_cloud", cloud}};
}

EnvelopeRequest envelopeRequest(const SynthRequest& request, int runs)
{
    EnvelopeRequest envelope;
    envelope.model = noiseFreeModel(request);
    envelope.degradation = Degradation{request.select, request.error};
    envelope.runs = runs;
    envelope.seed = request.seed;
    envelope.drawnBars = drawnBarCount(request.ages, request.binWidth);
    envelope.countBars = histogramBarCounter(request.ages, request.binWidth);
    return envelope;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    auto parsed = parseSynthArguments(args, {"runs", "threads"}, {"svg"});
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usageError("envelope", *reason, err);
    SynthArguments& arguments = std::get<SynthArguments>(parsed);
    const auto runs = wholeNumberOption(arguments.own, "runs", 1, kMostRuns, 1000);
    if (const auto* reason = std::get_if<std::string>(&runs))
        return usageError("envelope", *reason, err);
    const auto threads = wholeNumberOption(arguments.own, "threads", 1, kMostThreads, availableThreads());
    if (const auto* reason = std::get_if<std::string>(&threads))
        return usageError("envelope", *reason, err);

    MonteCarloControl control;
    control.threads = std::get<int>(threads);
    const auto envelope = computeEnvelope(envelopeRequest(arguments.request, std::get<int>(runs)), control);
    out << envelopeJson(*envelope).dump() << "\n";
    return kExitOk;
}

const CommandRegistration registration("envelope",
    "envelope [--layers 7|11] [--elev X,...] [--prof X,...] [--young A] [--old B] [--bin-width W] [--nsel N] "
    "[--select N] [--error E] [--runs K] [--seed S] [--threads T]",
    run);

}  // namespace
}  // namespace kelvara::cli
