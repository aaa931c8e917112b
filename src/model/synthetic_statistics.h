#pragma once

#include <optional>
#include <string>

#include "model/synthesis_model.h"

namespace kelvara {

// Statistics of the working set SelAge(1..Nsel). A value that the working set cannot define
// (too few grains, or Nsel outside 1..200) is absent.
struct SyntheticStatistics {
    int n = 0;
    std::optional<double> SynSum;
    std::optional<double> SynMean;
    std::optional<double> SynSumSq;
    // Sample standard deviation (divisor N - 1); 1e-05 when the ages are all equal.
    std::optional<double> SynSD;
    // Standard error of the mean, SynSD / sqrt(N).
    std::optional<double> SynSE;
    std::optional<double> SynSum3;
    // Sum of the fourth powers of the deviations standardised by SynSD.
    std::optional<double> SynSum4;
    // Bias-corrected skewness and excess kurtosis.
    std::optional<double> SynSkew;
    std::optional<double> SynKurt;
};

// The captions of the "Synthetic:" column; "" where the value is absent.
struct SyntheticCaptions {
    std::string lblSynN;
    std::string lblSynMean;
    std::string lblSynSD;
    std::string lblSynSkew;
    std::string lblSynKurt;

    bool operator==(const SyntheticCaptions&) const = default;
};

struct SyntheticDescription {
    SyntheticStatistics statistics;
    SyntheticCaptions captions;
};

// CALCnumbersSYNT: n, mean, spread, skewness and kurtosis of the working set. The mean needs one
// grain, the standard deviation and error two, the skewness three, the kurtosis four.
[[nodiscard]] SyntheticDescription CALCnumbersSYNT(const SynthesisModel& model);

}  // namespace kelvara
