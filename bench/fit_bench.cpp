#include <benchmark/benchmark.h>

#include "../tests/analysis/fit_scenarios.h"
#include "analysis/profile_fit.h"
#include "analysis/profile_parameters.h"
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

// Twelve bedrock ages of the scenario's profile, 3 Ma errors.
std::vector<BedrockAge> twelveBedrockAges()
{
    return fit_scenarios::bedrockAges(kScenario, kAxis, 12, 3, 2026);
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

// One step of a chain with both curves free: the coordinates decoded, the grains' elevations and
// the profile's readings made anew, ℓ of 100 counted grains and of 12 bedrock ages.
void bothCurvesLikelihood100(benchmark::State& state)
{
    const auto likelihood = ScenarioLikelihood::make(PeakData{hundredGrains()}).value();
    const ProfileParameters parameters(kScenario, kAxis, kAxis, NodeFreedom{FitCurves::Both, {}, {}});
    const BedrockLikelihood bedrock(twelveBedrockAges(), kScenario.sevenLayers);
    const auto coordinates = parameters.encode(parameters.start(0.18));
    CurveNodes nodes = parameters.start(0);
    std::array<double, kSyntheticGrains> ages{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(parameters.decode(coordinates, nodes));
        parameters.modelAges(nodes.ages, nodes.elevation, ages);
        benchmark::DoNotOptimize(likelihood.logLikelihood(ages, nodes.sigma) + bedrock.logLikelihood(nodes.ages));
    }
}
BENCHMARK(bothCurvesLikelihood100)->Unit(benchmark::kMicrosecond);

// `kelvara-cli fit` of 100 counted grains, 4 chains of 5000 steps on two threads.
void fit100(benchmark::State& state, FitCurves free, std::vector<BedrockAge> bedrock)
{
    const PeakData data{hundredGrains()};
    ProfileFitRequest request;
    request.model = kScenario;
    request.axis = kAxis;
    request.free = free;
    request.bedrock = std::move(bedrock);
    request.steps = 5000;
    request.threads = 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(fitProfile(data, request));
}
// 7 nodes and σ free.
BENCHMARK_CAPTURE(fit100, profile, FitCurves::Profile, std::vector<BedrockAge>{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// With 12 bedrock ages and both curves free: 7 + 7 nodes and σ.
BENCHMARK_CAPTURE(fit100, bothCurves, FitCurves::Both, twelveBedrockAges())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
