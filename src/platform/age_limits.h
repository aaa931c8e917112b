#pragma once

namespace kelvara {

// The largest age, in Ma, that any input may take (an age axis limit, a synthetic or simulated
// age): beyond it the sums of powers of the ages that the statistics take overflow a double.
inline constexpr double kMostAgeMa = 10000;

}  // namespace kelvara
