#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/monte_carlo.h"

namespace kelvara {

// A distribution of single-grain ages to draw samples from: each draw takes one of the ages with
// equal probability (with replacement: ages[Int(u × n)] for the n ages) and, when an error is
// given, multiplies it by its own random-error factor E × z / 100 + 1, z = InvNorm(u'), as
// "Calc. one distribution" does.
struct AgePool {
    std::vector<double> ages;
    // Extra-Poissonian error in percent, as the text of txtExtrPois.
    std::optional<std::string> error;
};

struct PowerRequest {
    AgePool first;
    AgePool second;
    // Grains per sample; both samples of a run have the same size.
    std::vector<int> sizes{20, 40, 60, 80, 100, 120};
    int runs = 1000;
    std::uint64_t seed = 0;
    // Significance level of the two-sample Kolmogorov–Smirnov test.
    double level = 0.05;
};

// The power of the test per sample size: the share of runs whose p-value is at most the level.
struct PowerCurve {
    std::vector<int> sizes;
    std::vector<double> power;
};

// "How many grains": for every size N, `runs` runs each draw a sample of N ages from the first
// pool and then one of N ages from the second, and test them against each other with the
// two-sample Kolmogorov–Smirnov test (exact p-value). Run k of size number s uses the generator
// started from UniformGenerator::streamSeed(seed, s × runs + k), so the curve is the same on any
// number of threads. Nothing when cancelled, when a pool holds no age, or a size or the number
// of runs is below 1.
[[nodiscard]] std::optional<PowerCurve> computePowerCurve(const PowerRequest& request,
                                                          const MonteCarloControl& control = {});

}  // namespace kelvara
