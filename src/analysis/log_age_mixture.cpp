/*
 * Turns mixture maxima over a family of log ages into fitted mixtures of age peaks. It fits either
 * a given number of components or every count, choosing the one with the lowest BIC.
 */
#include "analysis/log_age_mixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/log_age_family.h"
#include "analysis/mixture_climb.h"

namespace kelvara {
namespace {

LogAgeMixture mixtureOf(const MixtureMaximum& maximum, std::size_t grains)
{
    LogAgeMixture mixture;
    mixture.grains = static_cast<int>(grains);
    mixture.logLikelihood = maximum.logLikelihood;
    // The number of components is the count of fitted locations, and the grain count serves as n.
    mixture.bic = mixtureBic(maximum.logLikelihood, maximum.location.size(), grains);
    for (std::size_t j = 0; j < maximum.location.size(); ++j)
        mixture.peaks.push_back(
            logAgePeak(maximum.location[j], maximum.locationSE[j], maximum.proportion[j], maximum.proportionSE[j]));
    // Peaks are listed youngest first, whatever the order of the maximum's components.
    std::sort(mixture.peaks.begin(), mixture.peaks.end(), [](const AgePeak& a, const AgePeak& b) { return a.age < b.age; });
    return mixture;
}

std::vector<LogAgeMixture> fitsUpTo(const LogAgeFamily& family, std::size_t most)
{
    std::vector<LogAgeMixture> fits;
    for (const MixtureMaximum& maximum : climbMixtures(family, most))
        fits.push_back(mixtureOf(maximum, family.grains()));
    return fits;
}

}  // namespace

Result<LogAgeMixture> fitLogAgeMixture(const LogAges& ages, int components)
{
    // Refuses with the message from componentCountProblem, so the count is checked before any
    // fitting.
    if (auto problem = componentCountProblem(components, ages.z.size(), "ages"))
        return LoadError{"", 0, std::move(*problem)};
    // Since fits[k - 1] holds k components, the last fit is the one with the requested count.
    return fitsUpTo(LogAgeFamily(ages), static_cast<std::size_t>(components)).back();
}

Result<LogAgeMixtureChoice> chooseLogAgeMixture(const LogAges& ages)
{
    if (ages.z.empty())
        return LoadError{"", 0, "no grain has an age with an error"};
    // The counts stop at the number of ages, so a sample with fewer ages than
    // kMostMixtureComponents gets fewer fits.
    LogAgeMixtureChoice choice{fitsUpTo(LogAgeFamily(ages), std::min<std::size_t>(kMostMixtureComponents, ages.z.size())), 0};
    choice.chosen = lowestBic(choice.fits);
    return choice;
}

}  // namespace kelvara
