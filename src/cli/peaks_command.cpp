// kelvara-cli peaks: the age groups of a sample, by mixtures (binomial on track counts, normal on
// the log ages of ages with errors) or the minimum age model.
#include <nlohmann/json.hpp>

#include <variant>

#include "analysis/mixture_climb.h"
#include "analysis/sample_peaks.h"
#include "app/json_line.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/sample_input.h"
#include "platform/utf8_text.h"

namespace kelvara::cli {
namespace {

using Json = nlohmann::ordered_json;

// What --k asks for: a number of components, the choice by BIC ("auto"), or a minimum age model.
std::variant<PeakChoice, std::string> peakChoiceOption(const Options& options)
{
    // An absent --k means auto, which picks the component count by BIC.
    const std::string k = options.value("k").value_or("auto");
    if (k == "auto")
        return PeakChoice{};
    // min and min3 both select the three-parameter minimum age model, and neither carries a
    // component count.
    if (k == "min" || k == "min3")
        return PeakChoice{PeakChoice::Model::MinimumAge3, std::nullopt};
    if (k == "min4")
        return PeakChoice{PeakChoice::Model::MinimumAge4, std::nullopt};
    // Only a single character is accepted, so a component count is one digit compared by character
    // code. For example, with a maximum of 5, "3" gives 3, while "6" and "03" are refused.
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '0' + kMostMixtureComponents)
        return PeakChoice{PeakChoice::Model::Mixture, k[0] - '0'};
    return "--k must be 1 to " + std::to_string(kMostMixtureComponents) + ", auto, min, min3 or min4, not " + k;
}

Json optionalNumber(const std::optional<double>& value)
{
    // A missing value becomes JSON null, as the usage text states for errors the fit cannot give.
    return value ? Json(*value) : Json(nullptr);
}

// The peaks with their counts-only errors and, next to each, the error with the calibration's added.
Json peaksJson(const SamplePeaks& fitted)
{
    Json json;
    // k is the peak count for a mixture and the model name otherwise. min and min3 both report
    // "min3" because both map to MinimumAge3.
    json["k"] = !fitted.minimumAge() ? Json(fitted.peaks.size())
        : fitted.choice.model == PeakChoice::Model::MinimumAge4 ? Json("min4")
                                                                : Json("min3");
    json["log_likelihood"] = fitted.logLikelihood;
    json["bic"] = fitted.bic;
    // A minimum age fit has no BIC for each k, so the key is left out rather than set to null.
    if (!fitted.minimumAge())
        json["bic_by_k"] = fitted.bicByK;
    json["peaks"] = Json::array();
    for (const AgePeak& peak : fitted.peaks) {
        Json entry{{"age", peak.age}, {"age_se", optionalNumber(peak.ageSE)},
                   {"age_se_with_calibration", optionalNumber(peak.ageSEWithCalibration)},
                   {"proportion", peak.proportion}, {"proportion_se", optionalNumber(peak.proportionSE)}};
        // sigma and mu go on every peak that is written whenever the fit has them.
        if (fitted.sigma)
            entry["sigma"] = *fitted.sigma;
        if (fitted.muAge)
            entry["mu"] = *fitted.muAge;
        json["peaks"].push_back(entry);
    }
    return json;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // peaks takes no flags and none of the scenario options, so it builds its Options directly.
    Options options({"k", "kind", "settings"}, {});
    if (!options.parse(args))
        return usageError("peaks", options.error(), err);
    if (options.positional().size() != 1)
        return usageError("peaks", "give exactly one sample file", err);
    const std::string path = options.positional().front();
    const auto choice = peakChoiceOption(options);
    if (const auto* reason = std::get_if<std::string>(&choice))
        return usageError("peaks", *reason, err);
    const auto kind = sampleKindOption(options, path);
    if (const auto* reason = std::get_if<std::string>(&kind))
        return usageError("peaks", *reason, err);

    const auto input = readSampleInput(path, std::get<SampleKind>(kind).name, options.value("settings"), err);
    if (!input)
        return kExitFailure;
    const auto data = peakDataOf(input->sample, input->settings, AgeConstants{}, displayText(path));
    // A failed data read becomes the fit's error, so one message path reports both cases.
    const auto fitted = data ? fitSamplePeaks(data.value(), std::get<PeakChoice>(choice)) : data.error();
    if (!fitted) {
        err << "kelvara-cli peaks: " << fitted.error().reason << "\n";
        return kExitFailure;
    }
    out << jsonLine(peaksJson(fitted.value())) << "\n";
    return kExitOk;
}

// This registers peaks in the command map during static initialization.
const CommandRegistration registration("peaks",
    "peaks FILE [--k 1..5|auto|min|min3|min4] [--kind cl|gra|ftz|ages] [--settings FILE.set]\n"
    "    Age peaks of the track counts, or of the ages with errors of an age table, as JSON: {k,\n"
    "    log_likelihood, bic, bic_by_k, peaks: [{age, age_se, age_se_with_calibration, proportion,\n"
    "    proportion_se}]}, peaks by age in Ma, errors 1 sigma (null where the fit gives none). age_se is from\n"
    "    the counts (or the ages' errors) alone; age_se_with_calibration adds the zeta's and RhoD's errors\n"
    "    (null where they are unknown). --k N fits N components (binomial on the\n"
    "    counts, normal on the log ages); auto (the default) the k of lowest BIC. bic_by_k always lists\n"
    "    k = 1 to 5 (fewer for fewer grains). --k min (= min3) or min4 fits the minimum age model of 3 or 4\n"
    "    parameters: k is then \"min3\" or \"min4\", there is no bic_by_k, and the one peak (the minimum age)\n"
    "    also carries sigma (the spread of the older grains' log ratios or log ages) and, for min4, mu\n"
    "    (their centre, Ma).",
    run);

}  // namespace
}  // namespace kelvara::cli
