#include "analysis/sample_peaks.h"

#include "analysis/binomial_mixture.h"
#include "analysis/minimum_age.h"

namespace kelvara {
namespace {

Result<SamplePeaks> mixturePeaksOf(std::span<const TrackCounts> grains, const AgeEquation& equation, double LambdaD,
                                   const PeakChoice& choice)
{
    const auto fits = chooseBinomialMixture(grains);
    if (!fits)
        return fits.error();
    const std::vector<BinomialMixture>& all = fits.value().fits;
    if (choice.components && static_cast<std::size_t>(*choice.components) > all.size())
        return fitBinomialMixture(grains, *choice.components).error();
    const BinomialMixture& mixture
        = choice.components ? all[static_cast<std::size_t>(*choice.components - 1)] : fits.value().best();
    auto peaks = mixturePeaks(mixture, equation, LambdaD);
    if (!peaks)
        return peaks.error();
    SamplePeaks result;
    result.choice = choice;
    result.peaks = std::move(peaks.value());
    result.logLikelihood = mixture.logLikelihood;
    result.bic = mixture.bic;
    for (const BinomialMixture& fit : all)
        result.bicByK.push_back(fit.bic);
    return result;
}

Result<SamplePeaks> minimumAgeOf(std::span<const TrackCounts> grains, const AgeEquation& equation, double LambdaD,
                                 const PeakChoice& choice)
{
    const auto fit = fitMinimumAgeModel(grains, choice.model == PeakChoice::Model::MinimumAge4
                                                    ? MinimumAgeModel::FourParameters
                                                    : MinimumAgeModel::ThreeParameters);
    if (!fit)
        return fit.error();
    const auto age = minimumAge(fit.value(), equation, LambdaD);
    if (!age)
        return age.error();
    SamplePeaks result;
    result.choice = choice;
    result.peaks = {age.value().peak};
    result.logLikelihood = fit.value().logLikelihood;
    result.bic = fit.value().bic;
    result.sigma = age.value().sigma;
    result.muAge = age.value().muAge;
    return result;
}

}  // namespace

Result<SamplePeaks> fitSamplePeaks(std::span<const TrackCounts> grains, const AgeEquation& equation, double LambdaD,
                                   const PeakChoice& choice)
{
    return choice.model == PeakChoice::Model::Mixture ? mixturePeaksOf(grains, equation, LambdaD, choice)
                                                      : minimumAgeOf(grains, equation, LambdaD, choice);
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
    return "k = " + std::to_string(peaks.peaks.size()) + (peaks.choice.components ? "" : " by BIC");
}

}  // namespace kelvara
