/*
 * Times reading a 300-grain data file under the laboratory's settings, with its ages and
 * statistics, and then the statistics alone on a sample prepared once. A failed read ends the
 * benchmark with the loader's own error text.
 */
#include <benchmark/benchmark.h>

#include "data/data_file.h"
#include "data/measured_ages.h"
#include "data/settings_file.h"

namespace {

using namespace kelvara;

const std::string kSample = std::string(KELVARA_FIXTURES) + "/data/grains-300.zir";

Settings laboratory()
{
    auto load = OpenSETTINGfile(std::string(KELVARA_FIXTURES) + "/data/lab.set");
    // If the settings file does not open, default settings are used instead of stopping the run.
    return load ? load.value().settings : Settings{};
}

// What "Load CL Data File" computes: read the file, then the ages and statistics of 300 grains.
void loadAgesAndStatistics300(benchmark::State& state)
{
    const Settings settings = laboratory();
    for (auto _ : state) {
        auto load = OpenDATAfile(kSample, settings);
        if (!load) {
            state.SkipWithError(load.error().describe().c_str());
            // Once skipped, the loop ends rather than timing further failed reads.
            break;
        }
        benchmark::DoNotOptimize(CALCnumbersDAT(load.value().sample, settings, AgeConstants{}));
    }
}
BENCHMARK(loadAgesAndStatistics300)->Unit(benchmark::kMicrosecond);

void statisticsOf300(benchmark::State& state)
{
    const Settings settings = laboratory();
    auto load = OpenDATAfile(kSample, settings);
    if (!load) {
        state.SkipWithError(load.error().describe().c_str());
        return;
    }
    MeasuredData& sample = load.value().sample;
    // Ages are computed once outside the loop, so that only STATnumbersDAT is timed.
    CALCnumbersDAT(sample, settings, AgeConstants{});
    const AgeEquation equation(sample, settings, AgeConstants{});
    for (auto _ : state)
        benchmark::DoNotOptimize(STATnumbersDAT(sample, equation));
}
BENCHMARK(statisticsOf300)->Unit(benchmark::kMicrosecond);

}  // namespace
