#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "analysis/binomial_mixture.h"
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

void minimumAgeOf300(benchmark::State& state, MinimumAgeModel model)
{
    const auto grains = twoGroups300();
    for (auto _ : state)
        benchmark::DoNotOptimize(fitMinimumAgeModel(grains, model));
}
BENCHMARK_CAPTURE(minimumAgeOf300, three_parameters, MinimumAgeModel::ThreeParameters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(minimumAgeOf300, four_parameters, MinimumAgeModel::FourParameters)->Unit(benchmark::kMillisecond);

}  // namespace
