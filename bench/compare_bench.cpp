/*
 * Times the steps behind comparing a working set with a measured sample: the central age iterated
 * over synthetic counted grains, the Kolmogorov–Smirnov and Kuiper tests of two age lists, and the
 * radial and cumulative plots rendered as SVG text. countedSample and ages build every input
 * before the timed loops, so only the estimate, the tests or the drawing are measured. The
 * comparison benchmark reuses those same inputs and computes the central age and the tests once,
 * then redraws both surfaces on each iteration.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/two_sample_tests.h"
#include "data/central_age.h"
#include "model/inverse_normal.h"
#include "platform/random.h"
#include "plots/cdf_plot.h"
#include "plots/radial_plot.h"
#include "plots/svg_writer.h"

namespace {

// Counts of a laboratory sample: grains of 40..240 tracks whose ratios spread by `spread` on the
// log-ratio scale around a share of 0.4.
std::vector<kelvara::TrackCounts> countedSample(int grains, double spread)
{
    kelvara::UniformGenerator generator;
    std::vector<kelvara::TrackCounts> counts;
    for (int grain = 0; grain < grains; ++grain) {
        const int tracks = 40 + static_cast<int>(generator.next() * 200);
        // The probability is squeezed into 0.0005..0.9995 so that the normal quantile stays
        // finite; a failed quantile falls back to z = 0.
        const double z = kelvara::InvNorm(0.0005 + 0.999 * generator.next()).value_or(0);
        // A logistic share of spontaneous tracks: at z = 0 it is 1 / (1 + e^0.4) ≈ 0.40, and a
        // larger spread pushes grains further from it on the log-ratio scale.
        const double share = 1 / (1 + std::exp(0.4 - spread * z));
        double spontaneous = 0;
        // Each track is one Bernoulli draw against the share, so the count scatters binomially
        // around tracks × share.
        for (int track = 0; track < tracks; ++track)
            spontaneous += generator.next() < share ? 1 : 0;
        // A grain with no spontaneous track gets 1e-7 instead, which keeps a log-ratio finite; the
        // second count is the rest of the grain's tracks.
        counts.push_back({spontaneous == 0 ? 1e-7 : spontaneous, tracks - spontaneous});
    }
    return counts;
}

// The central age iterated to convergence on 300 grains; the counter gives the passes.
void centralAgeOf300Grains(benchmark::State& state)
{
    // The argument is the spread in hundredths: 30 gives 0.3 and 10 gives 0.1.
    const auto grains = countedSample(300, state.range(0) / 100.0);
    int passes = 0;
    for (auto _ : state) {
        const auto estimate = kelvara::estimateCentralValue(grains);
        // Only the last iteration's pass count survives, and it is 0 when the estimate is empty.
        passes = estimate ? estimate->iterations : 0;
        benchmark::DoNotOptimize(estimate);
    }
    state.counters["passes"] = passes;
}
BENCHMARK(centralAgeOf300Grains)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);

// Evenly spaced values, start + step × index, each shifted by one draw of the generator.
std::vector<double> ages(int count, double start, double step)
{
    std::vector<double> values;
    kelvara::UniformGenerator generator;
    for (int index = 0; index < count; ++index)
        values.push_back(start + step * index + generator.next());
    return values;
}

// Both tests of a working set of 100 ages against 300 measured ages, the exact p-value included.
void kolmogorovSmirnovAndKuiper100By300(benchmark::State& state)
{
    const std::vector<double> workingSet = ages(100, 100, 1);
    // The measured ages run from 90 to about 209.6 (90 + 0.4 × 299), so they straddle the working
    // set's 100..199.
    const std::vector<double> measured = ages(300, 90, 0.4);
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvara::compareSamples(workingSet, measured));
}
BENCHMARK(kolmogorovSmirnovAndKuiper100By300)->Unit(benchmark::kMicrosecond);

// The radial and the cumulative plot drawn and written out as SVG text.
void comparisonPlotsAsSvg(benchmark::State& state)
{
    const auto grains = countedSample(300, 0.3);
    kelvara::MeasuredData sample;
    sample.GlassCode = 1;
    sample.DATzeta = 120;
    sample.DATrhoD = 4.85;
    const kelvara::AgeConstants constants;
    // The central age is computed once, from a sample carrying only a glass code, zeta and rhoD,
    // and stays fixed for every redraw.
    const auto central
        = kelvara::centralAge(grains, kelvara::AgeEquation(sample, kelvara::Settings{}, constants), constants.LambdaD);
    const std::vector<double> workingSet = ages(100, 100, 1);
    const std::vector<double> measured = ages(300, 90, 0.4);
    const auto tests = kelvara::compareSamples(workingSet, measured);
    kelvara::Surface radial = kelvara::makeRadialSurface();
    kelvara::Surface cdf = kelvara::makeCdfSurface();
    for (auto _ : state) {
        kelvara::drawRadialPlot(grains, central, 150.0, constants.LambdaD, radial);
        kelvara::drawCdfPlot(workingSet, measured, tests, cdf);
        // Both documents are built and their sizes summed, so neither serialization can be
        // skipped.
        benchmark::DoNotOptimize(kelvara::svgDocument(radial).size() + kelvara::svgDocument(cdf).size());
    }
}
BENCHMARK(comparisonPlotsAsSvg)->Unit(benchmark::kMicrosecond);

}  // namespace
