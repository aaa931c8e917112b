// kelvara-cli peaks: the age groups of a sample, by mixtures (binomial on track counts, normal on
// the log ages of ages with errors) or the minimum age model.
#include <nlohmann/json.hpp>

#include <variant>

#include "analysis/binomial_mixture.h"
#include "analysis/log_age_mixture.h"
#include "analysis/minimum_age.h"
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/sample_input.h"
#include "data/central_age.h"
#include "data/grain_age_errors.h"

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

// The data the peaks are fitted to: track counts with the sample's age equation, or the log ages
// of a sample of ages with errors.
struct CountData {
    std::vector<TrackCounts> grains;
    AgeEquation equation;
};
using PeakData = std::variant<CountData, LogAges>;

// A mixture's output, whichever data it was fitted to.
Json mixtureJson(const std::vector<AgePeak>& peaks, double logLikelihood, double bic, const std::vector<double>& bicByK)
{
    Json json;
    json["k"] = peaks.size();
    json["log_likelihood"] = logLikelihood;
    json["bic"] = bic;
    json["bic_by_k"] = Json::array();
    for (const double value : bicByK)
        json["bic_by_k"].push_back(value);
    json["peaks"] = Json::array();
    for (const AgePeak& peak : peaks)
        json["peaks"].push_back(peakJson(peak));
    return json;
}

template <typename Fit>
std::vector<double> bicsOf(const std::vector<Fit>& fits)
{
    std::vector<double> bics;
    for (const Fit& fit : fits)
        bics.push_back(fit.bic);
    return bics;
}

Result<Json> mixtureOf(const CountData& data, std::optional<int> k)
{
    const auto choice = chooseBinomialMixture(data.grains);
    if (!choice)
        return choice.error();
    const std::vector<BinomialMixture>& fits = choice.value().fits;
    if (k && static_cast<std::size_t>(*k) > fits.size())
        return fitBinomialMixture(data.grains, *k).error();
    const BinomialMixture& mixture = k ? fits[static_cast<std::size_t>(*k - 1)] : choice.value().best();
    const auto peaks = mixturePeaks(mixture, data.equation, AgeConstants{}.LambdaD);
    if (!peaks)
        return peaks.error();
    return mixtureJson(peaks.value(), mixture.logLikelihood, mixture.bic, bicsOf(fits));
}

Result<Json> mixtureOf(const LogAges& ages, std::optional<int> k)
{
    const auto choice = chooseLogAgeMixture(ages);
    if (!choice)
        return choice.error();
    const std::vector<LogAgeMixture>& fits = choice.value().fits;
    if (k && static_cast<std::size_t>(*k) > fits.size())
        return fitLogAgeMixture(ages, *k).error();
    const LogAgeMixture& mixture = k ? fits[static_cast<std::size_t>(*k - 1)] : choice.value().best();
    return mixtureJson(mixture.peaks, mixture.logLikelihood, mixture.bic, bicsOf(fits));
}

Result<MinimumAge> minimumAgeOf(const CountData& data, const MinimumAgeFit& fit)
{
    return minimumAge(fit, data.equation, AgeConstants{}.LambdaD);
}

Result<MinimumAge> minimumAgeOf(const LogAges&, const MinimumAgeFit& fit)
{
    return minimumAgeOfLogAges(fit);
}

Result<MinimumAgeFit> minimumAgeFitOf(const CountData& data, MinimumAgeModel model)
{
    return fitMinimumAgeModel(data.grains, model);
}

Result<MinimumAgeFit> minimumAgeFitOf(const LogAges& ages, MinimumAgeModel model)
{
    return fitMinimumAgeModel(ages.z, ages.se, model);
}

template <typename Data>
Result<Json> minimumAgeJson(const Data& data, MinimumAgeModel model)
{
    const auto fit = minimumAgeFitOf(data, model);
    if (!fit)
        return fit.error();
    const auto age = minimumAgeOf(data, fit.value());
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

// True when every grain of the sample has an age and its error (an age table's).
bool allAgesHaveErrors(const MeasuredData& sample)
{
    if (sample.Ngrain < 1)
        return false;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (!sample.DATage[grain] || !sample.DATageSE[grain])
            return false;
    return true;
}

// The track counts when the sample has any, else its ages with errors; the reason when it holds
// neither or is a composite.
Result<PeakData> peakDataOf(const SampleInput& input, const std::string& path)
{
    const auto refused = [](std::string reason) { return LoadError{"", 0, std::move(reason)}; };
    if (input.sample.SampleKind == kCompositeSample)
        return refused("peaks need a single sample: " + path + " is a composite of several");
    std::vector<TrackCounts> grains = countedGrains(input.sample);
    if (!grains.empty())
        return PeakData{CountData{std::move(grains), AgeEquation(input.sample, input.settings, AgeConstants{})}};
    if (!allAgesHaveErrors(input.sample))
        return refused("peaks need track counts: " + path + " has no grain with Ns + Ni > 0");
    auto ages = logAgesOf(agesWithErrors(input.sample, input.sample.DATageSE));
    if (!ages)
        return ages.error();
    return PeakData{std::move(ages.value())};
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
    const auto data = peakDataOf(*input, path);
    if (!data) {
        err << "kelvara-cli peaks: " << data.error().reason << "\n";
        return kExitFailure;
    }
    const PeakModel& peakModel = std::get<PeakModel>(model);
    const auto json = std::visit(
        [&peakModel](const auto& fitted) -> Result<Json> {
            if (const auto* components = std::get_if<std::optional<int>>(&peakModel))
                return mixtureOf(fitted, *components);
            return minimumAgeJson(fitted, std::get<MinimumAgeModel>(peakModel));
        },
        data.value());
    if (!json) {
        err << "kelvara-cli peaks: " << json.error().reason << "\n";
        return kExitFailure;
    }
    out << jsonLine(json.value()) << "\n";
    return kExitOk;
}

const CommandRegistration registration("peaks",
    "peaks FILE [--k 1..5|auto|min|min3|min4] [--kind cl|gra|ftz|ages] [--settings FILE.set]\n"
    "    Age peaks of the track counts, or of the ages with errors of an age table, as JSON: {k,\n"
    "    log_likelihood, bic, bic_by_k, peaks: [{age, age_se, proportion, proportion_se}]}, peaks by age\n"
    "    in Ma, errors 1 sigma (null where the fit gives none). --k N fits N components (binomial on the\n"
    "    counts, normal on the log ages); auto (the default) the k of lowest BIC. bic_by_k always lists\n"
    "    k = 1 to 5 (fewer for fewer grains). --k min (= min3) or min4 fits the minimum age model of 3 or 4\n"
    "    parameters: k is then \"min3\" or \"min4\", there is no bic_by_k, and the one peak (the minimum age)\n"
    "    also carries sigma (the spread of the older grains' log ratios or log ages) and, for min4, mu\n"
    "    (their centre, Ma).",
    run);

}  // namespace
}  // namespace kelvara::cli
