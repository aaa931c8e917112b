#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/density.h"
#include "model/inverse_normal.h"
#include "platform/random.h"

namespace {

// 300 ages from two age groups, 70 % around 40 Ma and 30 % around 120 Ma.
std::vector<double> twoAgeGroups()
{
    kelvara::UniformGenerator generator;
    std::vector<double> ages;
    for (int grain = 0; grain < 300; ++grain) {
        const double z = kelvara::InvNorm(0.0005 + 0.999 * generator.next()).value_or(0);
        ages.push_back(grain < 210 ? 40 + 5 * z : 120 + 12 * z);
    }
    return ages;
}

// The density window's estimate of 300 grains on 512 points, the bandwidth chosen afresh.
void kernelDensityOf300Grains(benchmark::State& state)
{
    const std::vector<double> ages = twoAgeGroups();
    kelvara::DensityOptions options;
    options.adaptive = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvara::kernelDensity(ages, options));
}
BENCHMARK(kernelDensityOf300Grains)->ArgName("adaptive")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
