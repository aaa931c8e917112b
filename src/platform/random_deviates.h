#pragma once

#include <cstdint>

#include "platform/random.h"

namespace kelvara {

// A standard normal deviate by Marsaglia's polar method: exact, from pairs of uniform numbers;
// the second deviate of each accepted pair is not kept, so every call stands on its own.
[[nodiscard]] double standardNormalDeviate(UniformGenerator& generator);

// A log-normal multiplier with mean 1 and the given coefficient of variation (a fraction, 0.5 for
// 50 %): exp(s z - s² / 2) with s² = ln(1 + cv²) and z standard normal. A coefficient of 0 gives
// exactly 1 without drawing.
[[nodiscard]] double lognormalFactor(double coefficientOfVariation, UniformGenerator& generator);

// A Poisson deviate of the given mean. Below a mean of 10 by inversion (a sequential search
// of the cumulative distribution from 0), from 10 on by Hörmann's transformed rejection with
// squeeze (PTRS, 1993). A mean of 0, below 0 or NaN gives 0; a mean above 1e15 is held at 1e15.
[[nodiscard]] std::int64_t poissonDeviate(double mean, UniformGenerator& generator);

// A binomial deviate: successes in `trials` trials of probability p (held to 0..1). Up to
// kExactBinomialTrials trials it counts the trials one by one (exact); above, where only a grain
// of a pathological file has that many tracks, it rounds a normal deviate of the same mean and
// variance and holds it to 0..trials.
inline constexpr std::int64_t kExactBinomialTrials = 10000;
[[nodiscard]] std::int64_t binomialDeviate(std::int64_t trials, double p, UniformGenerator& generator);

}  // namespace kelvara
