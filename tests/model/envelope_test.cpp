/*
 * Tests bandOf and computeEnvelope. A request holds a synthesised default model, a degradation, a
 * run count, a seed and a callback that counts ages into bars. computeEnvelope degrades the model
 * once per run. It then summarises the bar counts, the mean, the skewness and the kurtosis as
 * lo/median/hi bands, and keeps a cloud of per-run moments. The tests pin down the quantile rule,
 * the collapse to a single value without noise, how the band widens as the selection shrinks, that
 * the thread count changes nothing, that each run can be rebuilt from streamSeed, and what
 * cancelling and zero runs give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/envelope.h"
#include "model/synthetic_statistics.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

using testing_support::synthesized;

// Bars of 10 Ma from 100 Ma, the last one closed at 200 Ma.
constexpr int kBars = 10;

// Bar = floor((age − 100) / 10), capped at 9. An age of 200 gives 10, which the cap moves into bar
// 9, and so does any age of 190 or more. An age below 100 gives a negative bar and is dropped.
void countTenMaBars(const SynthesisModel& model, std::vector<int>& counts)
{
    for (int i = 1; i <= model.Nsel; ++i) {
        const int bar = std::min(static_cast<int>(std::floor((model.SelAge[i] - 100) / 10)), kBars - 1);
        if (bar >= 0)
            ++counts[static_cast<std::size_t>(bar)];
    }
}

EnvelopeRequest requestFor(Degradation degradation, int runs = 1000)
{
    EnvelopeRequest request;
    request.model = synthesized({}, {});
    request.degradation = std::move(degradation);
    request.runs = runs;
    // A fixed seed makes every run's stream reproducible. CloudPointIsTheMomentsOfThatRun rebuilds
    // run streams from it.
    request.seed = 2024;
    request.drawnBars = kBars;
    request.countBars = countTenMaBars;
    return request;
}

Envelope envelopeOf(const EnvelopeRequest& request, int threads = 1)
{
    MonteCarloControl control;
    control.threads = threads;
    const auto envelope = computeEnvelope(request, control);
    EXPECT_TRUE(envelope.has_value());
    // On failure the test has already been marked failed, and an empty Envelope lets the caller go
    // on.
    return envelope.value_or(Envelope{});
}

struct QuantileCase {
    std::vector<double> values;
    Band band;
};

// Only the count is printed, which keeps gtest's parameter names short.
void PrintTo(const QuantileCase& quantileCase, std::ostream* os)
{
    *os << quantileCase.values.size() << " values";
}

class BandQuantiles : public testing::TestWithParam<QuantileCase> {};

TEST_P(BandQuantiles, InterpolateBetweenOrderStatistics)
{
    const auto band = bandOf(GetParam().values);
    ASSERT_TRUE(band.has_value());
    EXPECT_NEAR(band->lo, GetParam().band.lo, 1e-12);
    EXPECT_NEAR(band->median, GetParam().band.median, 1e-12);
    EXPECT_NEAR(band->hi, GetParam().band.hi, 1e-12);
}

// lo, median and hi are the 5, 50 and 95 % quantiles, interpolated at position (n − 1)p of the
// sorted values. For {0, 0, 0, 10}, hi is at 2.85, giving 0 + 0.85 × 10 = 8.5. For {3, 1, 2},
// sorted first, lo is at 0.1, giving 1.1.
INSTANTIATE_TEST_SUITE_P(Definition7, BandQuantiles,
    testing::Values(QuantileCase{{5}, {5, 5, 5}}, QuantileCase{{1, 2, 3, 4}, {1.15, 2.5, 3.85}},
        QuantileCase{{3, 1, 2}, {1.1, 2, 2.9}}, QuantileCase{{0, 0, 0, 10}, {0, 0, 8.5}}));

TEST(BandQuantiles, NoValuesNoBand)
{
    EXPECT_FALSE(bandOf({}).has_value());
}

TEST(Envelope, ZeroErrorCollapsesToTheNoiseFreeSample)
{
    // An error of "0" and an empty degradation both leave every run equal to the noise-free
    // sample, so each band shrinks to one value.
    for (const Degradation& degradation : {Degradation{std::nullopt, "0"}, Degradation{}}) {
        const EnvelopeRequest request = requestFor(degradation, 50);
        const Envelope envelope = envelopeOf(request);
        std::vector<int> noiseFree(kBars, 0);
        countTenMaBars(request.model, noiseFree);
        ASSERT_EQ(envelope.bars.size(), static_cast<std::size_t>(kBars));
        for (int bar = 0; bar < kBars; ++bar) {
            const double count = noiseFree[static_cast<std::size_t>(bar)];
            EXPECT_EQ(envelope.bars[static_cast<std::size_t>(bar)], (Band{count, count, count})) << "bar " << bar;
        }
        const SyntheticStatistics statistics = CALCnumbersSYNT(request.model).statistics;
        EXPECT_EQ(envelope.mean, (Band{*statistics.SynMean, *statistics.SynMean, *statistics.SynMean}));
        EXPECT_EQ(envelope.skewness->median, *statistics.SynSkew);
        EXPECT_EQ(envelope.kurtosis->hi, *statistics.SynKurt);
        EXPECT_EQ(envelope.runs, 50);
        EXPECT_EQ(envelope.cloud.size(), 50u);
    }
}

TEST(Envelope, MediansOfAFivePercentErrorFollowTheNoiseFreeHistogram)
{
    const EnvelopeRequest request = requestFor(Degradation{std::nullopt, "5"});
    const Envelope envelope = envelopeOf(request);
    std::vector<int> noiseFree(kBars, 0);
    countTenMaBars(request.model, noiseFree);
    bool someSpread = false;
    for (int bar = 0; bar < kBars; ++bar) {
        const Band& band = envelope.bars[static_cast<std::size_t>(bar)];
        // An error of 5 % moves an age by about 7.5 Ma: the edge bars lose a few grains outwards.
        EXPECT_NEAR(band.median, noiseFree[static_cast<std::size_t>(bar)], 4) << "bar " << bar;
        EXPECT_LE(band.lo, band.median);
        EXPECT_LE(band.median, band.hi);
        someSpread = someSpread || band.hi > band.lo;
    }
    EXPECT_TRUE(someSpread);
    // 150.5 Ma is the mean of the noise-free ages 101..200.
    EXPECT_NEAR(envelope.mean->median, 150.5, 0.5);
    EXPECT_LT(envelope.mean->lo, 150.5);
    EXPECT_GT(envelope.mean->hi, 150.5);
}

// The mean of N ages drawn with replacement from 101..200 Ma has a standard error of
// 28.866 / sqrt(N), so its 90 % band is 2 × 1.645 times that wide.
TEST(Envelope, BandWidensAsTheSelectionShrinks)
{
    double previousShare = 0;
    for (const int n : {100, 50, 20}) {
        const Envelope envelope = envelopeOf(requestFor(Degradation{n, std::nullopt}, 2000));
        const double width = envelope.mean->hi - envelope.mean->lo;
        // For n = 100 the expected width is 2 × 1.645 × 28.866 / 10 ≈ 9.50 Ma, and for n = 20 it
        // is about 21.2 Ma. The result may differ from this by up to 12 %.
        const double expected = 2 * 1.6448536 * 28.866070 / std::sqrt(n);
        EXPECT_NEAR(width / expected, 1, 0.12) << n << " crystals";
        double share = 0;
        for (const Band& band : envelope.bars)
            share += (band.hi - band.lo) / n;
        EXPECT_GT(share, previousShare) << n << " crystals";
        previousShare = share;
    }
}

TEST(Envelope, SameOnOneAndTwoThreads)
{
    const EnvelopeRequest request = requestFor(Degradation{40, "5"}, 300);
    const Envelope single = envelopeOf(request, 1);
    const Envelope two = envelopeOf(request, 2);
    // The results must match exactly, not just closely, because each run's stream depends on its
    // run index and not on which thread runs it.
    EXPECT_EQ(single.bars, two.bars);
    EXPECT_EQ(single.mean, two.mean);
    EXPECT_EQ(single.skewness, two.skewness);
    EXPECT_EQ(single.kurtosis, two.kurtosis);
    ASSERT_EQ(single.cloud.size(), two.cloud.size());
    for (std::size_t run = 0; run < single.cloud.size(); ++run) {
        EXPECT_EQ(single.cloud[run].skewness, two.cloud[run].skewness);
        EXPECT_EQ(single.cloud[run].kurtosis, two.cloud[run].kurtosis);
    }
}

TEST(Envelope, CloudPointIsTheMomentsOfThatRun)
{
    const EnvelopeRequest request = requestFor(Degradation{25, "10"}, 20);
    const Envelope envelope = envelopeOf(request, 2);
    ASSERT_EQ(envelope.cloud.size(), 20u);
    for (const int run : {0, 7, 19}) {
        SynthesisModel model = request.model;
        // Run r draws from streamSeed(seed, r). Replaying degrade and CALCnumbersSYNT on that
        // stream must reproduce cloud[r] bit for bit, here for the first run, the last run and one
        // in between.
        UniformGenerator generator(UniformGenerator::streamSeed(request.seed, static_cast<std::uint64_t>(run)));
        degrade(model, request.degradation, generator);
        const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
        EXPECT_EQ(envelope.cloud[static_cast<std::size_t>(run)].skewness, *statistics.SynSkew) << "run " << run;
        EXPECT_EQ(envelope.cloud[static_cast<std::size_t>(run)].kurtosis, *statistics.SynKurt) << "run " << run;
    }
}

TEST(Envelope, CancelledGivesNothing)
{
    // The flag is already set when the call starts, so no envelope comes back.
    std::atomic<bool> cancel{true};
    MonteCarloControl control;
    control.cancel = &cancel;
    EXPECT_FALSE(computeEnvelope(requestFor(Degradation{20, "5"}), control).has_value());
}

TEST(Envelope, NoRunsNoBands)
{
    // Zero runs still succeed (envelopeOf expects a value), but they give no bars, no mean band
    // and no cloud.
    const Envelope envelope = envelopeOf(requestFor(Degradation{20, "5"}, 0));
    EXPECT_TRUE(envelope.bars.empty());
    EXPECT_FALSE(envelope.mean.has_value());
    EXPECT_TRUE(envelope.cloud.empty());
}

}  // namespace
}  // namespace kelvara
