#pragma once

namespace kelvara {

// The largest age, in Ma, that any input may take (an age axis limit, a synthetic or simulated
// age): beyond it the sums of powers of the ages that the statistics take overflow a double.
inline constexpr double kMostAgeMa = 10000;

// The smallest age, in Ma, an input that must be positive may take (the one-to-one age of an
// irradiation): below it the ages computed from it underflow to nothing.
inline constexpr double kLeastAgeMa = 0.001;

// The narrowest age axis, in Ma: a narrower one leaves the synthetic ages no spread to describe.
inline constexpr double kNarrowestAgeAxisMa = 0.01;

// The widest kernel of a density estimate, in Ma (or natural-log units): the span of the age
// limits; a wider one spreads every grain over the whole range and beyond.
inline constexpr double kWidestBandwidth = 2 * kMostAgeMa;

}  // namespace kelvara
