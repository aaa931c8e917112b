#include "analysis/power_curve.h"

#include <algorithm>
#include <cmath>

#include "analysis/two_sample_tests.h"
#include "model/random_noise.h"

namespace kelvara {
namespace {

void drawSample(const AgePool& pool, std::vector<double>& sample, UniformGenerator& generator)
{
    const double count = static_cast<double>(pool.ages.size());
    double RndU = 0;
    for (double& age : sample) {
        const auto index = static_cast<std::size_t>(std::fmin(std::floor(generator.next() * count), count - 1));
        age = pool.ages[index];
        if (pool.error)
            age *= randomErrorFactor(*pool.error, generator, RndU);
    }
}

// With N values a side, D is a whole multiple of 1/N and its p-value falls as D grows: a run is told
// apart when N × D reaches the smallest count whose p-value is at most the level (N + 1 when none
// is). The same decision as comparing every run's p-value, found once per size by bisection.
int criticalCount(int size, double level)
{
    int low = 1;
    int high = size + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (kolmogorovSmirnovP(static_cast<double>(middle) / size, size, size) <= level)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool drawable(const PowerRequest& request)
{
    return request.runs >= 1 && !request.first.ages.empty() && !request.second.ages.empty()
        && std::all_of(request.sizes.begin(), request.sizes.end(), [](int size) { return size >= 1; });
}

}  // namespace

std::optional<PowerCurve> computePowerCurve(const PowerRequest& request, const MonteCarloControl& control)
{
    if (!drawable(request))
        return std::nullopt;
    const int runs = request.runs;
    const auto sizes = static_cast<int>(request.sizes.size());
    std::vector<int> critical;
    for (const int size : request.sizes)
        critical.push_back(criticalCount(size, request.level));
    std::vector<char> rejected(static_cast<std::size_t>(sizes) * static_cast<std::size_t>(runs), 0);
    const bool complete = runMonteCarlo(sizes * runs, request.seed, control, [&](int run, UniformGenerator& generator) {
        const auto sizeIndex = static_cast<std::size_t>(run / runs);
        const int size = request.sizes[sizeIndex];
        std::vector<double> first(static_cast<std::size_t>(size));
        std::vector<double> second(static_cast<std::size_t>(size));
        drawSample(request.first, first, generator);
        drawSample(request.second, second, generator);
        const DistributionDistances distances = distributionDistances(first, second);
        const double d = std::max(distances.above, distances.below);
        rejected[static_cast<std::size_t>(run)] = std::lround(d * size) >= critical[sizeIndex];
    });
    if (!complete)
        return std::nullopt;

    PowerCurve curve{request.sizes, {}};
    for (int size = 0; size < sizes; ++size) {
        const auto begin = rejected.begin() + static_cast<std::ptrdiff_t>(size) * runs;
        const auto count = std::count(begin, begin + runs, char{1});
        curve.power.push_back(static_cast<double>(count) / runs);
    }
    return curve;
}

}  // namespace kelvara
