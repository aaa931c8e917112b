#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "analysis/binomial_mixture.h"
#include "analysis/log_age_mixture.h"
#include "analysis/minimum_age.h"

namespace {

using namespace kelvara;

// 300 grains of two age groups (ratios 0.3 and 0.9) with 20 to 150 tracks each, as a
// laboratory's largest sample holds.
std::vector<TrackCounts> twoGroups300()
{
    std::mt19937 generator(2026);
    std::uniform_int_distribution<int> tracks(20, 150);
    std::bernoulli_distribution young(0.4);
    std::vector<TrackCounts> grains;
    for (int grain = 0; grain < 300; ++grain) {
        const double ratio = young(generator) ? 0.3 : 0.9;
        const int m = tracks(generator);
        const int ns = std::binomial_distribution<int>(m, ratio / (1 + ratio))(generator);
        grains.push_back({ns == 0 ? 1e-7 : ns, static_cast<double>(m - ns)});
    }
    return grains;
}

// What `kelvara-cli peaks` does without --k: k = 1 to 5 fitted, the one of lowest BIC chosen.
void peaksByBic300(benchmark::State& state)
{
    const auto grains = twoGroups300();
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseBinomialMixture(grains));
}
BENCHMARK(peaksByBic300)->Unit(benchmark::kMillisecond);

// 300 ages of two groups (30 and 90 Ma) with relative errors of 5 to 25 %, as an age table holds.
LogAges twoAgeGroups300()
{
    std::mt19937 generator(2026);
    std::uniform_real_distribution<double> relativeError(0.05, 0.25);
    std::bernoulli_distribution young(0.4);
    std::normal_distribution<double> noise;
    LogAges ages;
    for (int grain = 0; grain < 300; ++grain) {
        const double s = relativeError(generator);
        ages.z.push_back(std::log(young(generator) ? 30.0 : 90.0) + s * noise(generator));
        ages.se.push_back(s);
    }
    return ages;
}

// What `kelvara-cli peaks` does for an age table without --k.
void logAgePeaksByBic300(benchmark::State& state)
{
    const LogAges ages = twoAgeGroups300();
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseLogAgeMixture(ages));
}
BENCHMARK(logAgePeaksByBic300)->Unit(benchmark::kMillisecond);

void minimumAgeOf300(benchmark::State& state, MinimumAgeModel model)
{
    const auto grains = twoGroups300();
    for (auto _ : state)
        benchmark::DoNotOptimize(fitMinimumAgeModel(grains, model));
}
BENCHMARK_CAPTURE(minimumAgeOf300, three_parameters, MinimumAgeModel::ThreeParameters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(minimumAgeOf300, four_parameters, MinimumAgeModel::FourParameters)->Unit(benchmark::kMillisecond);

}  // namespace
