/*
 * Times the two Monte Carlo jobs of the window, an envelope of 1000 degraded selections and a
 * power curve over several sample sizes, on one and on two threads. Both start from a default
 * model synthesized on the default age axis, and the power curve compares it with a variant whose
 * profile nodes are moved.
 */
#include <benchmark/benchmark.h>

#include "analysis/power_curve.h"
#include "model/envelope.h"
#include "model/nodes.h"
#include "model/synthesize.h"
#include "plots/histogram_bands.h"

namespace {

using namespace kelvara;

SynthesisModel synthesizedModel(const std::vector<double>& profile = {})
{
    SynthesisModel model;
    setDefaultModel(model);
    // An empty profile leaves the default nodes in place.
    if (!profile.empty())
        placeNodesInUse(model.ProfNode, profile, true, layout::pictProf.width);
    SYNTHETIZE(model, AgeAxis{});
    return model;
}

std::vector<double> syntheticAges(const SynthesisModel& model)
{
    // The synthetic ages are read from index 1, so slot 0 of SyntAge is left out and
    // kSyntheticGrains values are copied.
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

// "Calculate envelope" of the window: 1000 runs, each a selection of 100 crystals with a 5 % error,
// its histogram bars and moments. Argument: threads.
void envelopeOf1000Runs(benchmark::State& state)
{
    EnvelopeRequest request;
    request.model = synthesizedModel();
    request.degradation = Degradation{100, "5"};
    request.runs = 1000;
    request.seed = kStartSeed;
    request.drawnBars = drawnBarCount(AgeAxis{}, 10);
    request.countBars = histogramBarCounter(AgeAxis{}, 10);
    MonteCarloControl control;
    // The argument gives the worker thread count.
    control.threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(computeEnvelope(request, control));
}
// Real time, because the CPU time that is counted belongs to the benchmark's thread and would miss
// the work done on a second thread.
BENCHMARK(envelopeOf1000Runs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// "How many grains": 6 sizes of 20..120 grains, 1000 runs each, two scenarios with a 5 % error.
// Argument: threads.
void powerCurveOf6Sizes(benchmark::State& state)
{
    PowerRequest request;
    request.first = AgePool{syntheticAges(synthesizedModel()), "5"};
    // The second scenario differs only in its seven profile nodes, so the curve measures how many
    // grains tell the two apart.
    request.second = AgePool{syntheticAges(synthesizedModel({0, 10, 20, 30, 45, 60, 70})), "5"};
    request.runs = 1000;
    // The seed is fixed, so each iteration repeats the same draws.
    request.seed = kStartSeed;
    MonteCarloControl control;
    control.threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(computePowerCurve(request, control));
}
BENCHMARK(powerCurveOf6Sizes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
