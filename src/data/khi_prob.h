#pragma once

#include <optional>

#include "data/measured_data.h"

namespace kelvara {

// The chi-square test of a measured sample: the statistic and its upper-tail probability.
struct ChiSquare {
    double MeasKhi2 = 0;
    // Probability in percent that chi-square with ν = NgrainUsed - 1 degrees of freedom exceeds
    // MeasKhi2.
    double MeasKhiP = 0;
};

// Upper-tail probability Q(ν/2, χ²/2) of the chi-square distribution, 0..1, from the regularized
// incomplete gamma function in log space (relative accuracy about 1e-13). Needs ν ≥ 1 and χ² ≥ 0.
[[nodiscard]] double chiSquareUpperTail(double chiSquare, int degrees);

// KhiProb: chi-square of the grains' Ns and Ni about the pooled ratio, and its probability.
// Absent (shown as "---") when it cannot be computed: fewer than two grains, no induced track at
// all, a statistic that is not finite, or a statistic of exactly 0 with odd ν.
[[nodiscard]] std::optional<ChiSquare> KhiProb(const MeasuredData& sample);

}  // namespace kelvara
