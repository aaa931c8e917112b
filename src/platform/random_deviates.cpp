#include "platform/random_deviates.h"

#include <algorithm>
#include <cmath>

namespace kelvara {
namespace {

// From this mean on the rejection method is used; below it the search of the inversion is short.
constexpr double kRejectionFromMean = 10;
// Larger means are held here, so that every deviate stays far inside the 64-bit range.
constexpr double kLargestMean = 1e15;

std::int64_t poissonByInversion(double mean, UniformGenerator& generator)
{
    const double u = generator.next();
    double probability = std::exp(-mean);
    double cumulative = probability;
    std::int64_t k = 0;
    // Rounding can leave the cumulative sum a hair below a u close to 1: stop once the terms vanish.
    while (u >= cumulative && probability > 0) {
        ++k;
        probability *= mean / static_cast<double>(k);
        cumulative += probability;
    }
    return k;
}

// W. Hörmann, "The transformed rejection method for generating Poisson random variables",
// Insurance: Mathematics and Economics 12 (1993) 39-45, algorithm PTRS.
std::int64_t poissonByRejection(double mean, UniformGenerator& generator)
{
    const double rootMean = std::sqrt(mean);
    const double logMean = std::log(mean);
    const double b = 0.931 + 2.53 * rootMean;
    const double a = -0.059 + 0.02483 * b;
    const double inverseAlpha = 1.1239 + 1.1328 / (b - 3.4);
    const double acceptAlways = 0.9277 - 3.6224 / (b - 2);
    while (true) {
        const double u = generator.next() - 0.5;
        const double v = generator.next();
        const double us = 0.5 - std::fabs(u);
        if (us <= 0)
            continue;
        const double k = std::floor((2 * a / us + b) * u + mean + 0.43);
        if (us >= 0.07 && v <= acceptAlways)
            return static_cast<std::int64_t>(k);
        if (k < 0 || (us < 0.013 && v > us))
            continue;
        if (std::log(v) + std::log(inverseAlpha) - std::log(a / (us * us) + b)
            <= -mean + k * logMean - std::lgamma(k + 1))
            return static_cast<std::int64_t>(k);
    }
}

}  // namespace

double standardNormalDeviate(UniformGenerator& generator)
{
    while (true) {
        const double x = 2 * generator.next() - 1;
        const double y = 2 * generator.next() - 1;
        const double radiusSquared = x * x + y * y;
        if (radiusSquared > 0 && radiusSquared < 1)
            return x * std::sqrt(-2 * std::log(radiusSquared) / radiusSquared);
    }
}

double lognormalFactor(double coefficientOfVariation, UniformGenerator& generator)
{
    if (coefficientOfVariation == 0)
        return 1;
    const double variance = std::log1p(coefficientOfVariation * coefficientOfVariation);
    return std::exp(std::sqrt(variance) * standardNormalDeviate(generator) - variance / 2);
}

std::int64_t poissonDeviate(double mean, UniformGenerator& generator)
{
    if (!(mean > 0))
        return 0;
    if (mean < kRejectionFromMean)
        return poissonByInversion(mean, generator);
    return poissonByRejection(std::fmin(mean, kLargestMean), generator);
}

std::int64_t binomialDeviate(std::int64_t trials, double p, UniformGenerator& generator)
{
    const double share = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
    if (trials <= kExactBinomialTrials) {
        std::int64_t successes = 0;
        for (std::int64_t trial = 0; trial < trials; ++trial)
            successes += generator.next() < share ? 1 : 0;
        return successes;
    }
    const double n = static_cast<double>(trials);
    const double value = std::round(n * share + std::sqrt(n * share * (1 - share)) * standardNormalDeviate(generator));
    return static_cast<std::int64_t>(std::clamp(value, 0.0, n));
}

}  // namespace kelvara
