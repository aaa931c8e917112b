/*
 * Turns a measured sample into data for peak fitting and fits one of three peak models to it.
 * peakDataOf picks track counts when there are any, else ages with errors. fitSamplePeaks
 * dispatches on that variant and on the choice to the mixture or minimum age code, which is
 * overloaded per data kind so the templates are written once. Peaks from counts get the
 * calibration's errors added, while log-age peaks come back as fitted. peakChoiceText and
 * peaksSummary format the outcome for captions.
 */
#include "analysis/sample_peaks.h"

#include "analysis/binomial_mixture.h"
#include "analysis/log_age_mixture.h"
#include "analysis/minimum_age.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The peaks of one of the fits of k = 1..5, the one chosen or the one of lowest BIC.
template <class Fits>
SamplePeaks mixtureResult(const Fits& fits, std::size_t chosen, std::vector<AgePeak> peaks, const PeakChoice& choice)
{
    SamplePeaks result;
    result.choice = choice;
    result.peaks = std::move(peaks);
    result.logLikelihood = fits[chosen].logLikelihood;
    result.bic = fits[chosen].bic;
    // bicByK keeps the BIC of every fit tried, in the order fits holds them, not only the chosen
    // one's.
    for (const auto& fit : fits)
        result.bicByK.push_back(fit.bic);
    return result;
}

// The index of the fit the choice asks for among those of 1..n components, or the refusal of a
// fit of more components than the data hold.
template <class Choice, class FitMore>
Result<std::size_t> chosenFit(const Choice& choice, const PeakChoice& peakChoice, const FitMore& fitMore)
{
    // Without a requested count, the fit BIC chose is used.
    if (!peakChoice.components)
        return choice.chosen;
    // A requested k maps to index k − 1: with fits for k = 1..5, k = 3 picks index 2, and k = 6
    // lands past the end.
    const auto index = static_cast<std::size_t>(*peakChoice.components - 1);
    if (index >= choice.fits.size())
        return fitMore().error();
    return index;
}

// The peaks with their errors with the calibration's added; ages with errors have no calibration.
std::vector<AgePeak> calibrated(std::vector<AgePeak> peaks, const CountData& data)
{
    for (AgePeak& peak : peaks)
        peak = withCalibration(peak, data.calibration, data.LambdaD);
    return peaks;
}

// This overload lets the templates call calibrated on either data kind; log-age peaks pass through
// unchanged.
std::vector<AgePeak> calibrated(std::vector<AgePeak> peaks, const LogAges&)
{
    return peaks;
}

Result<SamplePeaks> mixtureOf(const CountData& data, const PeakChoice& choice)
{
    const auto fits = chooseBinomialMixture(data.grains);
    if (!fits)
        return fits.error();
    // The lambda is only built here; chosenFit calls it only when the requested k lies beyond the
    // fits already tried.
    const auto index = chosenFit(fits.value(), choice, [&] { return fitBinomialMixture(data.grains, *choice.components); });
    if (!index)
        return index.error();
    // The chosen fit's peaks are derived with the sample's age equation and LambdaD; any failure
    // there is passed on.
    auto peaks = mixturePeaks(fits.value().fits[index.value()], data.equation, data.LambdaD);
    if (!peaks)
        return peaks.error();
    return mixtureResult(fits.value().fits, index.value(), calibrated(std::move(peaks.value()), data), choice);
}

Result<SamplePeaks> mixtureOf(const LogAges& ages, const PeakChoice& choice)
{
    const auto fits = chooseLogAgeMixture(ages);
    if (!fits)
        return fits.error();
    const auto index = chosenFit(fits.value(), choice, [&] { return fitLogAgeMixture(ages, *choice.components); });
    if (!index)
        return index.error();
    // Log-age fits already carry their peaks, so nothing is converted or calibrated.
    return mixtureResult(fits.value().fits, index.value(), fits.value().fits[index.value()].peaks, choice);
}

// These overload pairs give minimumAgeResult one name per step for both data kinds.
Result<MinimumAgeFit> minimumAgeFitOf(const CountData& data, MinimumAgeModel model)
{
    return fitMinimumAgeModel(data.grains, model);
}

Result<MinimumAgeFit> minimumAgeFitOf(const LogAges& ages, MinimumAgeModel model)
{
    return fitMinimumAgeModel(ages.z, ages.se, model);
}

Result<MinimumAge> minimumAgeOf(const CountData& data, const MinimumAgeFit& fit)
{
    return minimumAge(fit, data.equation, data.LambdaD);
}

Result<MinimumAge> minimumAgeOf(const LogAges&, const MinimumAgeFit& fit)
{
    return minimumAgeOfLogAges(fit);
}

template <class Data>
Result<SamplePeaks> minimumAgeResult(const Data& data, const PeakChoice& choice)
{
    // Only MinimumAge4 selects four parameters; every other choice reaching here takes three.
    const auto model = choice.model == PeakChoice::Model::MinimumAge4 ? MinimumAgeModel::FourParameters
                                                                      : MinimumAgeModel::ThreeParameters;
    const auto fit = minimumAgeFitOf(data, model);
    if (!fit)
        return fit.error();
    const auto age = minimumAgeOf(data, fit.value());
    if (!age)
        return age.error();
    SamplePeaks result;
    result.choice = choice;
    // The minimum age is reported as a single peak, and bicByK stays empty for this model.
    result.peaks = calibrated({age.value().peak}, data);
    result.logLikelihood = fit.value().logLikelihood;
    result.bic = fit.value().bic;
    result.sigma = age.value().sigma;
    result.muAge = age.value().muAge;
    return result;
}

// True when every grain of the sample has an age and its error (an age table's).
bool allAgesHaveErrors(const MeasuredData& sample)
{
    // Grains are numbered from 1 in DATage and DATageSE; a sample with no grains is never taken as
    // having all errors.
    if (sample.Ngrain < 1)
        return false;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (!sample.DATage[grain] || !sample.DATageSE[grain])
            return false;
    return true;
}

}  // namespace

Result<PeakData> peakDataOf(const MeasuredData& sample, const Settings& settings, const AgeConstants& constants,
                            const std::string& name, const std::string& needs)
{
    const auto refused = [](std::string reason) { return LoadError{"", 0, std::move(reason)}; };
    // A composite sample is refused before its grains are looked at.
    if (sample.SampleKind == kCompositeSample)
        return refused(needs + " a single sample: " + name + " is a composite of several");
    std::vector<TrackCounts> grains = countedGrains(sample);
    // Counts take precedence: whenever countedGrains returns any grain, the ages are ignored even
    // if present.
    if (!grains.empty())
        return PeakData{CountData{std::move(grains), AgeEquation(sample, settings, constants), constants.LambdaD,
                                  calibrationError(sample, settings)}};
    // Ages are used only when there are no counts and every grain has both an age and an error;
    // the refusal names the counts, which are the preferred input.
    if (!allAgesHaveErrors(sample))
        return refused(needs + " track counts: " + name + " has no grain with Ns + Ni > 0");
    auto ages = logAgesOf(agesWithErrors(sample, sample.DATageSE));
    if (!ages)
        return ages.error();
    return PeakData{std::move(ages.value())};
}

Result<SamplePeaks> fitSamplePeaks(const PeakData& data, const PeakChoice& choice)
{
    return std::visit(
        [&choice](const auto& fitted) {
            // Any non-mixture model goes to the minimum age path, and std::visit picks the
            // overload for the variant's data kind.
            return choice.model == PeakChoice::Model::Mixture ? mixtureOf(fitted, choice)
                                                              : minimumAgeResult(fitted, choice);
        },
        data);
}

std::string peakChoiceText(const SamplePeaks& peaks)
{
    switch (peaks.choice.model) {
    case PeakChoice::Model::MinimumAge3:
        return "minimum age, 3 parameters";
    case PeakChoice::Model::MinimumAge4:
        return "minimum age, 4 parameters";
    case PeakChoice::Model::Mixture:
        break;
    }
    // k is the number of peaks returned, not the requested count; " by BIC" is appended only when
    // no count was requested, so two peaks chosen by BIC read "k = 2 by BIC".
    return "k = " + std::to_string(peaks.peaks.size()) + (peaks.choice.components ? "" : " by BIC");
}

std::string peaksSummary(const SamplePeaks& peaks)
{
    std::string text = "Peaks (" + peakChoiceText(peaks) + "):";
    for (std::size_t index = 0; index < peaks.peaks.size(); ++index) {
        const AgePeak& peak = peaks.peaks[index];
        // Each age is formatted with mask "0.0" and the proportion as a percent with mask "0"; the
        // ± part appears only for peaks that carry an ageSE.
        text += (index == 0 ? " " : ", ") + formatMask(peak.age, "0.0")
            + (peak.ageSE ? " ± " + formatMask(*peak.ageSE, "0.0") : std::string()) + " Ma ("
            + formatMask(100 * peak.proportion, "0") + " %)";
    }
    return text;
}

}  // namespace kelvara
