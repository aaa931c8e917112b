#include <benchmark/benchmark.h>

#include "../tests/analysis/fit_scenarios.h"
#include "analysis/profile_fit.h"
#include "analysis/scenario_likelihood.h"

namespace {

using namespace kelvara;

// A break in slope: a slowly rising lower half, a steep upper one, on the axis 50..250 Ma.
const AgeAxis kAxis{50, 250};
const SynthesisModel kScenario = fit_scenarios::scenario({20, 25, 30, 35, 55, 75, 85});

CountData hundredGrains()
{
    return fit_scenarios::countedSample(fit_scenarios::syntheticAges(kScenario, kAxis), 100, 0.2, 2026);
}

// One evaluation of ℓ for 100 counted grains: what every step of a chain costs.
void scenarioLikelihood100(benchmark::State& state)
{
    const auto likelihood = ScenarioLikelihood::make(PeakData{hundredGrains()}).value();
    const auto ages = fit_scenarios::syntheticAges(kScenario, kAxis);
    for (auto _ : state)
        benchmark::DoNotOptimize(likelihood.logLikelihood(ages, 0.18));
}
BENCHMARK(scenarioLikelihood100)->Unit(benchmark::kMicrosecond);

// `kelvara-cli fit` of 100 counted grains, 7 nodes and σ free, 4 chains of 5000 steps on two threads.
void profileFit100(benchmark::State& state)
{
    const PeakData data{hundredGrains()};
    ProfileFitRequest request;
    request.model = kScenario;
    request.axis = kAxis;
    request.steps = 5000;
    request.threads = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(fitProfile(data, request));
}
BENCHMARK(profileFit100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
