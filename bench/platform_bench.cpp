/*
 * Times two small text helpers: formatting a number through a two-decimal mask, and splitting a
 * thousand comma-separated lines into fields.
 */
#include <benchmark/benchmark.h>

#include "platform/field_reader.h"
#include "platform/numbers.h"

namespace {

void formatMaskTwoDecimals(benchmark::State& state)
{
    double value = -1.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvara::formatMask(value, "0.00"));
        // Stepping by 0.001 from -1.2 gives each call a different number and crosses zero along
        // the way.
        value += 0.001;
    }
}
BENCHMARK(formatMaskTwoDecimals);

void readThousandRecords(benchmark::State& state)
{
    std::string text;
    for (int row = 0; row < 1000; ++row)
        text += std::to_string(row * 3) + "," + std::to_string(row % 17) + ".5\n";
    for (auto _ : state) {
        // A new reader on each iteration reads the whole text again from its start.
        kelvara::FieldReader reader(text, "bench.csv");
        while (!reader.atEnd())
            benchmark::DoNotOptimize(reader.readField());
    }
}
BENCHMARK(readThousandRecords);

}  // namespace
