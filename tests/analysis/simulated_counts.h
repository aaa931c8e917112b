#pragma once

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "data/central_age.h"

namespace kelvara::simulated_counts {

// A sample of n grains whose true log ratios ln(Ns/Ni) come from drawLogRatio: each grain gets
// m = 20..150 tracks and Ns ~ Binomial(m, θ), θ = e^x / (1 + e^x). Zero counts are stored as
// the readers store them (Ns = 0 as 1e-7).
inline std::vector<TrackCounts> simulateGrains(std::mt19937& generator, int n,
                                               const std::function<double(std::mt19937&)>& drawLogRatio)
{
    std::uniform_int_distribution<int> tracks(20, 150);
    std::vector<TrackCounts> grains;
    for (int grain = 0; grain < n; ++grain) {
        const double x = drawLogRatio(generator);
        const int m = tracks(generator);
        std::binomial_distribution<int> spontaneous(m, 1 / (1 + std::exp(-x)));
        const int ns = spontaneous(generator);
        grains.push_back({ns == 0 ? 1e-7 : ns, static_cast<double>(m - ns)});
    }
    return grains;
}

// True log ratios from a mixture of point groups: logRatios[j] with probability proportions[j].
inline std::function<double(std::mt19937&)> groups(std::vector<double> logRatios, std::vector<double> proportions)
{
    return [logRatios = std::move(logRatios), proportions = std::move(proportions)](std::mt19937& generator) {
        std::discrete_distribution<std::size_t> pick(proportions.begin(), proportions.end());
        return logRatios[pick(generator)];
    };
}

}  // namespace kelvara::simulated_counts
