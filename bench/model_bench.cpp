#include <benchmark/benchmark.h>

#include "model/inverse_normal.h"
#include "model/nodes.h"
#include "model/random_noise.h"
#include "model/synthesize.h"
#include "model/synthetic_statistics.h"

namespace {

kelvara::SynthesisModel startedModel()
{
    kelvara::SynthesisModel model;
    kelvara::setDefaultModel(model);
    return model;
}

// One model edit's worth of work: the synthesis of 100 grains and the statistics with captions.
void synthetizeAndDescribe(benchmark::State& state)
{
    kelvara::SynthesisModel model = startedModel();
    double x = 400;
    for (auto _ : state) {
        model.ElevNode[0][4] = x;
        kelvara::SYNTHETIZE(model, kelvara::AgeAxis{});
        benchmark::DoNotOptimize(kelvara::CALCnumbersSYNT(model));
        x = x < 1400 ? x + 1 : 400;
    }
}
BENCHMARK(synthetizeAndDescribe);

void inverseNormal(benchmark::State& state)
{
    double p = 0.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvara::InvNorm(p));
        p = p > 0.999 ? 0.0005 : p + 0.0007;
    }
}
BENCHMARK(inverseNormal);

// Random selection of 200 grains and then the random error, as "Calculate" and
// "Calc. one distribution" do one after the other.
void selectionAndError(benchmark::State& state)
{
    kelvara::SynthesisModel model = startedModel();
    kelvara::SYNTHETIZE(model, kelvara::AgeAxis{});
    kelvara::UniformGenerator generator;
    for (auto _ : state) {
        model.Nsel = 200;
        kelvara::NOISE(model, generator);
        kelvara::addRandomError(model, "5", generator);
        benchmark::DoNotOptimize(model.SelAge.data());
    }
}
BENCHMARK(selectionAndError);

}  // namespace
