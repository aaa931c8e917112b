// kelvara-cli peaks: the age groups of a sample's track counts, by binomial mixtures or the
// minimum age model.
#include <nlohmann/json.hpp>

#include "analysis/binomial_mixture.h"
#include "analysis/minimum_age.h"
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/sample_input.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// What --k asks for: a number of components, the choice by BIC (nothing), or a minimum age model.
using PeakModel = std::variant<std::optional<int>, MinimumAgeModel>;

std::variant<PeakModel, std::string> peakModelOption(const Options& options)
{
    const std::string k = options.value("k").value_or("auto");
    if (k == "auto")
        return PeakModel{std::optional<int>()};
    if (k == "min" || k == "min3")
        return PeakModel{MinimumAgeModel::ThreeParameters};
    if (k == "min4")
        return PeakModel{MinimumAgeModel::FourParameters};
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '0' + kMostMixtureComponents)
        return PeakModel{std::optional<int>(k[0] - '0')};
    return "--k must be 1 to " + std::to_string(kMostMixtureComponents) + ", auto, min, min3 or min4, not " + k;
}

Json optionalNumber(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json peakJson(const AgePeak& peak)
{
    return Json{{"age", peak.age}, {"age_se", optionalNumber(peak.ageSE)}, {"proportion", peak.proportion},
                {"proportion_se", optionalNumber(peak.proportionSE)}};
}

Result<Json> mixtureJson(std::span<const TrackCounts> grains, std::optional<int> k, const AgeEquation& equation)
{
    const auto choice = chooseBinomialMixture(grains);
    if (!choice)
        return choice.error();
    const std::vector<BinomialMixture>& fits = choice.value().fits;
    if (k && static_cast<std::size_t>(*k) > fits.size())
        return fitBinomialMixture(grains, *k).error();
    const BinomialMixture& mixture = k ? fits[static_cast<std::size_t>(*k - 1)] : choice.value().best();
    const auto peaks = mixturePeaks(mixture, equation, AgeConstants{}.LambdaD);
    if (!peaks)
        return peaks.error();
    Json json;
    json["k"] = mixture.components.size();
    json["log_likelihood"] = mixture.logLikelihood;
    json["bic"] = mixture.bic;
    json["bic_by_k"] = Json::array();
    for (const BinomialMixture& fit : fits)
        json["bic_by_k"].push_back(fit.bic);
    json["peaks"] = Json::array();
    for (const AgePeak& peak : peaks.value())
        json["peaks"].push_back(peakJson(peak));
    return json;
}

Result<Json> minimumAgeJson(std::span<const TrackCounts> grains, MinimumAgeModel model, const AgeEquation& equation)
{
    const auto fit = fitMinimumAgeModel(grains, model);
    if (!fit)
        return fit.error();
    const auto age = minimumAge(fit.value(), equation, AgeConstants{}.LambdaD);
    if (!age)
        return age.error();
    Json peak = peakJson(age.value().peak);
    peak["sigma"] = age.value().sigma;
    if (age.value().muAge)
        peak["mu"] = *age.value().muAge;
    Json json;
    json["k"] = model == MinimumAgeModel::FourParameters ? "min4" : "min3";
    json["log_likelihood"] = fit.value().logLikelihood;
    json["bic"] = fit.value().bic;
    json["peaks"] = Json::array({peak});
    return json;
}

// Why a sample cannot give peaks at all, or nothing.
std::optional<std::string> unusableSample(const SampleInput& input, std::span<const TrackCounts> grains,
                                          const std::string& path)
{
    if (input.sample.SampleKind == kCompositeSample)
        return "peaks need a single sample: " + path + " is a composite of several";
    if (grains.empty())
        return "peaks need track counts: " + path + " has no grain with Ns + Ni > 0";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options({"k", "kind", "settings"}, {});
    if (!options.parse(args))
        return usageError("peaks", options.error(), err);
    if (options.positional().size() != 1)
        return usageError("peaks", "give exactly one sample file", err);
    const std::string path = options.positional().front();
    const auto model = peakModelOption(options);
    if (const auto* reason = std::get_if<std::string>(&model))
        return usageError("peaks", *reason, err);
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("peaks", *reason, err);

    const auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    if (!input)
        return kExitFailure;
    const std::vector<TrackCounts> grains = countedGrains(input->sample);
    if (const auto reason = unusableSample(*input, grains, path)) {
        err << "kelvara-cli peaks: " << *reason << "\n";
        return kExitFailure;
    }
    const AgeEquation equation(input->sample, input->settings, AgeConstants{});
    const PeakModel& peakModel = std::get<PeakModel>(model);
    const auto* components = std::get_if<std::optional<int>>(&peakModel);
    const auto json = components ? mixtureJson(grains, *components, equation)
                                 : minimumAgeJson(grains, std::get<MinimumAgeModel>(peakModel), equation);
    if (!json) {
        err << "kelvara-cli peaks: " << json.error().reason << "\n";
        return kExitFailure;
    }
    out << jsonLine(json.value()) << "\n";
    return kExitOk;
}

const CommandRegistration registration("peaks",
    "peaks FILE [--k 1..5|auto|min|min3|min4] [--kind cl|gra|ftz|ages] [--settings FILE.set]\n"
    "    Age peaks of the track counts, as JSON: {k, log_likelihood, bic, bic_by_k, peaks: [{age, age_se,\n"
    "    proportion, proportion_se}]}, peaks by age in Ma, errors 1 sigma (null where the fit gives none).\n"
    "    --k N fits N binomial components; auto (the default) the k of lowest BIC. bic_by_k always lists\n"
    "    k = 1 to 5 (fewer for fewer grains). --k min (= min3) or min4 fits the minimum age model of 3 or 4\n"
    "    parameters: k is then \"min3\" or \"min4\", there is no bic_by_k, and the one peak (the minimum age)\n"
    "    also carries sigma (the spread of the older grains' log ratios) and, for min4, mu (their centre, Ma).",
    run);

}  // namespace
}  // namespace kelvara::cli
