#include "data/age_errors.h"

#include <cmath>

namespace kelvara {
namespace {

// A count below half a track is a count of 0 (a zero-track grain holds Ns = 1e-7).
bool isZeroCount(double count)
{
    return count < 0.5;
}

// The error of the age of the ratio ns / ni: Poisson errors of both counts, or, when either
// count is 0, those of the half-track corrected counts taken at the corrected ratio's age.
std::optional<double> countsAgeError(double ns, double ni, const std::optional<double>& age,
                                     const AgeEquation& equation, double LambdaD)
{
    if (!age)
        return std::nullopt;
    if (!isZeroCount(ns) && !isZeroCount(ni))
        return ageError(*age, std::sqrt(1 / ns + 1 / ni), LambdaD);
    const double spontaneous = (isZeroCount(ns) ? 0 : ns) + 0.5;
    const double induced = (isZeroCount(ni) ? 0 : ni) + 0.5;
    const auto corrected = equation.age(spontaneous / induced);
    if (!corrected)
        return std::nullopt;
    return ageError(*corrected, std::sqrt(1 / spontaneous + 1 / induced), LambdaD);
}

}  // namespace

double ageError(double age, double relativeRatioError, double LambdaD)
{
    // The decay constant per Ma, as the ages are in Ma.
    const double lambda = LambdaD * 1e6;
    return -std::expm1(-lambda * age) / lambda * relativeRatioError;
}

std::optional<double> singleGrainAgeError(const TrackCounts& grain, const std::optional<double>& age,
                                          const AgeEquation& equation, double LambdaD)
{
    return countsAgeError(grain.ns, grain.ni, age, equation, LambdaD);
}

std::optional<PooledAge> pooledAge(std::span<const TrackCounts> grains, const AgeEquation& equation, double LambdaD)
{
    double sumNs = 0;
    double sumNi = 0;
    for (const TrackCounts& grain : grains) {
        sumNs += grain.ns;
        sumNi += grain.ni;
    }
    if (!(sumNi > 0))
        return std::nullopt;
    const auto age = equation.age(sumNs / sumNi);
    const auto error = countsAgeError(sumNs, sumNi, age, equation, LambdaD);
    if (!age || !error || !std::isfinite(*error))
        return std::nullopt;
    return PooledAge{*age, *error, std::nullopt};
}

}  // namespace kelvara
