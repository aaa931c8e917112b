/*
 * Runs the degradation of one model many times through runMonteCarlo and reduces the runs to
 * quantile bands. Each run writes only its own RunResult slot, indexed by run number, so the
 * envelope comes out in run order whatever the thread count. Once every run has finished, the
 * slots are read column by column into a band per bar, a band per moment and the skewness–kurtosis
 * cloud.
 */
#include "model/envelope.h"

#include <algorithm>
#include <cmath>

#include "model/synthetic_statistics.h"

namespace kelvara {
namespace {

// What one run leaves behind: its bar counts and its moments where they are defined.
struct RunResult {
    std::vector<int> counts;
    std::optional<double> mean;
    std::optional<double> skewness;
    std::optional<double> kurtosis;
};

// Linear interpolation between order statistics; sorted must not be empty. For K = 5 and p = 0.95,
// h = 3.8, so the result is x(3) + 0.8 (x(4) - x(3)). For K = 1, h = 0 and the guard returns the
// single value.
double quantile(const std::vector<double>& sorted, double p)
{
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const auto below = static_cast<std::size_t>(std::floor(h));
    if (below + 1 >= sorted.size())
        return sorted[below];
    return sorted[below] + (h - std::floor(h)) * (sorted[below + 1] - sorted[below]);
}

// The member pointer picks one optional moment and runs where it is absent are skipped, so the
// band covers only the runs that define it and is nothing when none do.
std::optional<Band> bandOfDefined(const std::vector<RunResult>& results, std::optional<double> RunResult::*member)
{
    std::vector<double> values;
    for (const RunResult& result : results)
        if (result.*member)
            values.push_back(*(result.*member));
    return bandOf(std::move(values));
}

}  // namespace

std::optional<Band> bandOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return Band{quantile(values, 0.05), quantile(values, 0.5), quantile(values, 0.95)};
}

std::optional<Envelope> computeEnvelope(const EnvelopeRequest& request, const MonteCarloControl& control)
{
    const int runs = std::max(request.runs, 0);
    const auto bars = static_cast<std::size_t>(std::max(request.drawnBars, 0));
    // Sized before any thread starts, so concurrent runs write into fixed slots and the vector
    // never reallocates.
    std::vector<RunResult> results(static_cast<std::size_t>(runs));
    const bool complete = runMonteCarlo(runs, request.seed, control, [&](int run, UniformGenerator& generator) {
        SynthesisModel model = request.model;
        degrade(model, request.degradation, generator);
        RunResult& result = results[static_cast<std::size_t>(run)];
        result.counts.assign(bars, 0);
        if (request.countBars)
            request.countBars(model, result.counts);
        const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
        result.mean = statistics.SynMean;
        result.skewness = statistics.SynSkew;
        result.kurtosis = statistics.SynKurt;
    });
    if (!complete)
        return std::nullopt;

    Envelope envelope;
    envelope.runs = runs;
    // The runs > 0 guard leaves bars empty without runs, since the band of no counts would be
    // nothing.
    for (std::size_t bar = 0; bar < bars && runs > 0; ++bar) {
        std::vector<double> counts;
        counts.reserve(results.size());
        for (const RunResult& result : results)
            counts.push_back(result.counts[bar]);
        envelope.bars.push_back(*bandOf(std::move(counts)));
    }
    envelope.mean = bandOfDefined(results, &RunResult::mean);
    envelope.skewness = bandOfDefined(results, &RunResult::skewness);
    envelope.kurtosis = bandOfDefined(results, &RunResult::kurtosis);
    for (const RunResult& result : results)
        if (result.skewness && result.kurtosis)
            envelope.cloud.push_back(RunMoments{*result.skewness, *result.kurtosis});
    return envelope;
}

}  // namespace kelvara
