/*
 * Fits binomial mixtures to track counts and converts their components to ages. Both entry points
 * build a BinomialFamily, which drops trackless grains, and turn each climbMixtures maximum for
 * 1..k components into a BinomialMixture with a BIC and components sorted by θ. fitBinomialMixture
 * keeps the largest k, and chooseBinomialMixture keeps the lowest BIC.
 */
#include "analysis/binomial_mixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/binomial_family.h"
#include "analysis/mixture_climb.h"

namespace kelvara {
namespace {

BinomialMixture mixtureOf(const MixtureMaximum& maximum, std::size_t grains)
{
    const std::size_t k = maximum.location.size();
    BinomialMixture mixture;
    mixture.grains = static_cast<int>(grains);
    mixture.logLikelihood = maximum.logLikelihood;
    mixture.bic = mixtureBic(maximum.logLikelihood, k, grains);
    for (std::size_t j = 0; j < k; ++j)
        mixture.components.push_back({shareOf(maximum.location[j]), maximum.location[j], maximum.proportion[j],
                                      maximum.locationSE[j], maximum.proportionSE[j]});
    // Sorting by θ orders the components by increasing ratio, that is by increasing age.
    std::sort(mixture.components.begin(), mixture.components.end(),
              [](const MixtureComponent& a, const MixtureComponent& b) { return a.theta < b.theta; });
    return mixture;
}

// The fits of 1 to `most` components.
std::vector<BinomialMixture> fitsUpTo(const BinomialFamily& family, std::size_t most)
{
    std::vector<BinomialMixture> fits;
    for (const MixtureMaximum& maximum : climbMixtures(family, most))
        fits.push_back(mixtureOf(maximum, family.grains()));
    return fits;
}

LoadError refusal(std::string reason)
{
    return LoadError{"", 0, std::move(reason)};
}

// Why the grains cannot be fitted at all, or nothing.
std::optional<LoadError> unusable(const BinomialFamily& family)
{
    if (family.grains() == 0)
        return refusal("no grain has a track");
    double induced = 0;
    // Grains with only spontaneous tracks pass the family filter, so this catches samples whose
    // every kept grain has Ni = 0.
    for (const double ni : family.induced())
        induced += ni;
    if (!(induced > 0))
        return refusal("no grain has an induced track");
    return std::nullopt;
}

}  // namespace

Result<BinomialMixture> fitBinomialMixture(std::span<const TrackCounts> grains, int components)
{
    // A k out of range is named first, then grains that cannot be fitted, then too few of them.
    const BinomialFamily family(grains);
    // The grain checks run only for a valid k, so an out-of-range k, e.g. 0 on a trackless sample,
    // is named by componentCountProblem instead.
    if (components >= 1 && components <= kMostMixtureComponents)
        if (auto error = unusable(family))
            return *error;
    if (auto problem = componentCountProblem(components, family.grains(), "grains with tracks"))
        return refusal(std::move(*problem));
    // back() is the fit of exactly `components` components; the earlier fits are the climb's
    // steps.
    return fitsUpTo(family, static_cast<std::size_t>(components)).back();
}

Result<MixtureChoice> chooseBinomialMixture(std::span<const TrackCounts> grains)
{
    const BinomialFamily family(grains);
    if (auto error = unusable(family))
        return *error;
    // Past the number of grains the larger fits are not tried.
    MixtureChoice choice{fitsUpTo(family, std::min<std::size_t>(kMostMixtureComponents, family.grains())), 0};
    choice.chosen = lowestBic(choice.fits);
    return choice;
}

Result<std::vector<AgePeak>> mixturePeaks(const BinomialMixture& mixture, const AgeEquation& equation, double LambdaD)
{
    std::vector<AgePeak> peaks;
    for (const MixtureComponent& component : mixture.components) {
        const auto peak = agePeak(component.logRatio, component.logRatioSE, component.proportion,
                                  component.proportionSE, equation, LambdaD);
        // One ageless component refuses all the peaks, and its share is named in the message.
        if (!peak)
            return refusal("a component of share " + std::to_string(component.theta) + " has no age");
        peaks.push_back(*peak);
    }
    return peaks;
}

}  // namespace kelvara
