// Errors of single-grain and pooled ages, and the summary the statistics panel and the command
// line show.
#include <gtest/gtest.h>

#include <cmath>

#include "data/age_errors.h"
#include "data/age_summary.h"
#include "data/measured_ages.h"
#include "track_count_samples.h"

namespace kelvara {
namespace {

using namespace track_count_samples;

// The error of the age of a ratio from a numerical derivative of the written-out age equation.
double numericalAgeError(double ratio, double relativeError)
{
    // A step relative to the ratio keeps the central difference accurate for ratios from 1e-4 to
    // 20.
    const double step = 1e-6 * ratio;
    // First-order propagation: the slope of age against ratio times the absolute error of the
    // ratio, ratio × relativeError.
    return (zetaAge(ratio + step) - zetaAge(ratio - step)) / (2 * step) * ratio * relativeError;
}

// Runs the age computation on a sample and discards its returned value; the tests need only the
// ages it stores in the sample.
MeasuredData computed(const std::vector<TrackCounts>& grains)
{
    MeasuredData sample = sampleOf(grains);
    static_cast<void>(CALCnumbersDAT(sample, laboratory(), AgeConstants{}));
    return sample;
}

// One grain, and the ratio and relative error its age error is expected to follow.
struct GrainCase {
    const char* name;
    TrackCounts grain;
    // The ratio and relative error the error is taken at; a negative ratio: no error.
    double ratio;
    // For Poisson counts this is sqrt(1/Ns + 1/Ni).
    double relativeError;
};

void PrintTo(const GrainCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingleGrainErrorTest : public testing::TestWithParam<GrainCase> {};

TEST_P(SingleGrainErrorTest, FollowsThePoissonErrorsOfTheCounts)
{
    const GrainCase& c = GetParam();
    const MeasuredData sample = computed({c.grain});
    const AgeEquation equation(sample, laboratory(), AgeConstants{});
    // Grains are numbered from 1, so DATage[1] is the age of the only grain.
    const auto error = singleGrainAgeError(c.grain, sample.DATage[1], equation, kLambdaD);
    if (c.ratio < 0) {
        EXPECT_FALSE(error);
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_NEAR(*error, numericalAgeError(c.ratio, c.relativeError), 1e-6 * *error);
}

// The lambda names each instance after its case. The zero-track grain uses 1e-7 tracks for zero,
// and adding a half track to both counts gives the ratio (0 + 0.5) / (12 + 0.5). A grain with no
// induced tracks has no ratio and so no error.
INSTANTIATE_TEST_SUITE_P(Grains, SingleGrainErrorTest,
    testing::Values(GrainCase{"ordinary", {40, 60}, 40.0 / 60, std::sqrt(1.0 / 40 + 1.0 / 60)},
        GrainCase{"old", {400, 20}, 20, std::sqrt(1.0 / 400 + 1.0 / 20)},
        GrainCase{"one_track_each", {1, 1}, 1, std::sqrt(2.0)},
        // A zero-track grain: the half-track corrected ratio 0.5 / 12.5.
        GrainCase{"zero_track", {1e-7, 12}, 0.5 / 12.5, std::sqrt(1 / 0.5 + 1 / 12.5)},
        GrainCase{"no_induced_track", {12, 0}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgeError, IsTheAgeTimesTheRelativeErrorForYoungAges)
{
    // (1 - e^(-λt)) / λ → t as λt → 0.
    EXPECT_NEAR(ageError(1, 0.1, kLambdaD), 0.1, 1e-5);
    // With λ per year and t in Ma, 1000 Ma gives λt = kLambdaD × 1e9. The error is the age's slope
    // times the relative error, (1 − e^(−λt)) / λ scaled to Ma, which at 1 Ma is close to t × 0.1.
    // An age of 0 gives an error of exactly 0.
    EXPECT_NEAR(ageError(1000, 0.1, kLambdaD), (1 - std::exp(-kLambdaD * 1e9)) / (kLambdaD * 1e6) * 0.1, 1e-12);
    EXPECT_EQ(ageError(0, 0.1, kLambdaD), 0);
}

TEST(PooledAge, IsTheAgeOfTheSummedCounts)
{
    // The summed counts are 40 and 40, so the pooled ratio is 1 and its relative error sqrt(1/40 +
    // 1/40).
    const std::vector<TrackCounts> grains{{10, 20}, {30, 20}};
    const MeasuredData sample = computed(grains);
    const auto pooled = pooledAge(grains, AgeEquation(sample, laboratory(), AgeConstants{}), kLambdaD);
    ASSERT_TRUE(pooled);
    EXPECT_NEAR(pooled->t, zetaAge(1), 1e-12 * pooled->t);
    EXPECT_NEAR(pooled->se, numericalAgeError(1, std::sqrt(2.0 / 40)), 1e-6 * pooled->se);
}

TEST(PooledAge, OfZeroTrackGrainsTakesTheHalfTrackCorrection)
{
    // The summed spontaneous count is only 2e-7, so the age is near zero. The error uses the
    // half-track ratio 0.5 / (30 + 0.5) with relative error sqrt(1/0.5 + 1/30.5).
    const std::vector<TrackCounts> grains{{1e-7, 10}, {1e-7, 20}};
    const MeasuredData sample = computed(grains);
    const auto pooled = pooledAge(grains, AgeEquation(sample, laboratory(), AgeConstants{}), kLambdaD);
    ASSERT_TRUE(pooled);
    EXPECT_LT(pooled->t, 1e-6);
    EXPECT_NEAR(pooled->se, numericalAgeError(0.5 / 30.5, std::sqrt(2 + 1 / 30.5)), 1e-6 * pooled->se);
}

TEST(AgeSummary, GivesEveryAgedGrainItsErrorAndTheSampleItsCentralAndPooledAge)
{
    // The third grain has no induced tracks. The pooled ratio sums all four grains: (40 + 1e-7 +
    // 12 + 55) / (60 + 12 + 0 + 45) = (107 + 1e-7) / 117.
    const std::vector<TrackCounts> grains{{40, 60}, {1e-7, 12}, {12, 0}, {55, 45}};
    const MeasuredData sample = computed(grains);
    const AgeSummary summary = summarizeAges(sample, laboratory(), AgeConstants{});
    EXPECT_TRUE(summary.ageSE[1] && summary.ageSE[2] && summary.ageSE[4]);
    EXPECT_FALSE(summary.ageSE[3]);
    // Index 5 lies past the four grains and holds no error.
    EXPECT_FALSE(summary.ageSE[5]);
    ASSERT_TRUE(summary.central && summary.pooled);
    EXPECT_NEAR(summary.pooled->t, zetaAge((107 + 1e-7) / 117), 1e-9 * summary.pooled->t);
    EXPECT_EQ(measuredAges(sample), (std::vector<double>{*sample.DATage[1], *sample.DATage[2], *sample.DATage[4]}));
}

TEST(AgeSummary, ACompositeSampleHasErrorsButNoCentralOrPooledAge)
{
    MeasuredData sample = computed({{40, 60}, {55, 45}});
    // A composite sample keeps its single-grain errors, but all its captions stay at their empty
    // defaults.
    sample.SampleKind = kCompositeSample;
    const AgeSummary summary = summarizeAges(sample, laboratory(), AgeConstants{});
    EXPECT_TRUE(summary.ageSE[1] && summary.ageSE[2]);
    EXPECT_FALSE(summary.central);
    EXPECT_FALSE(summary.pooled);
    EXPECT_EQ(ageSummaryCaptions(summary), AgeSummaryCaptions{});
}

TEST(AgeSummary, AnUncalibratedSampleHasNoAges)
{
    MeasuredData sample = sampleOf({{40, 60}, {55, 45}});
    // Glass code 0 leaves the sample without a calibration, so no grain gets an age.
    sample.GlassCode = 0;
    static_cast<void>(CALCnumbersDAT(sample, laboratory(), AgeConstants{}));
    const AgeSummary summary = summarizeAges(sample, laboratory(), AgeConstants{});
    EXPECT_FALSE(summary.ageSE[1]);
    EXPECT_FALSE(summary.central);
    EXPECT_FALSE(summary.pooled);
    EXPECT_TRUE(measuredAges(sample).empty());
}

TEST(AgeSummary, CaptionsShowValueAndError)
{
    AgeSummary summary;
    summary.central =
        CentralAge{0.4, 61.234, 4.5, 0.2345, 0.031, DispersionInterval{0.18, 0.3}, 27, true, std::nullopt};
    summary.pooled = PooledAge{60.125, 1.204, std::nullopt};
    // Ages and the dispersion are shown to two decimals and errors to two significant digits:
    // 61.234 → 61.23, 0.2345 → 23.45 %, 0.031 → 3.1 % and 1.204 → 1.2.
    EXPECT_EQ(ageSummaryCaptions(summary), (AgeSummaryCaptions{"61.23 ± 4.5", "23.45 ± 3.1 %", "60.13 ± 1.2"}));
    summary.central->dispSE.reset();
    // The second argument replaces the ± sign and the calibration label. Without a dispersion
    // error the caption shows the dispersion alone.
    EXPECT_EQ(ageSummaryCaptions(summary, {"+/-", "zeta, RhoD"}).dispersion, "23.45 %");
    EXPECT_EQ(ageSummaryCaptions(summary, {"+/-", "zeta, RhoD"}).centralAge, "61.23 +/- 4.5");
}

TEST(AgeSummary, CaptionsAppendTheErrorWithTheCalibrationWhereItIsKnown)
{
    AgeSummary summary;
    summary.central = CentralAge{0.4, 61.234, 4.5, 0.2345, 0.031, DispersionInterval{0.18, 0.3}, 27, true, 5.123};
    summary.pooled = PooledAge{60.125, 1.204, 3.456};
    // A known error including the calibration follows in brackets, to two decimals: 5.123 → 5.12,
    // 3.456 → 3.46.
    EXPECT_EQ(ageSummaryCaptions(summary).centralAge, "61.23 ± 4.5 (± 5.12 with ζ, ρD)");
    EXPECT_EQ(ageSummaryCaptions(summary).pooledAge, "60.13 ± 1.2 (± 3.46 with ζ, ρD)");
    EXPECT_EQ(ageSummaryCaptions(summary, {"+/-", "zeta, RhoD"}).pooledAge,
              "60.13 +/- 1.2 (+/- 3.46 with zeta, RhoD)");
}

// Where the interval reaches down to no dispersion, its upper end replaces the symmetric error.
TEST(AgeSummary, DispersionCaptionGivesTheUpperBoundWhenTheIntervalStartsAtZero)
{
    struct Case {
        double disp;
        std::optional<double> se;
        DispersionInterval interval;
        const char* caption;
    };
    // An interval starting at 0 gives its upper end, 0.0312 → 3.1 %, even when a symmetric error
    // exists; an interval from 0.18 keeps the ± form.
    for (const Case& c : {Case{0, std::nullopt, {0, 0.0312}, "0 % (95 % < 3.1 %)"},
             Case{0.0123, 0.5, {0, 0.0871}, "1.23 % (95 % < 8.7 %)"},
             Case{0.2345, 0.031, {0.18, 0.3}, "23.45 ± 3.1 %"}}) {
        AgeSummary summary;
        summary.central = CentralAge{0.4, 61.234, 4.5, c.disp, c.se, c.interval, 3, true, std::nullopt};
        EXPECT_EQ(ageSummaryCaptions(summary).dispersion, c.caption);
    }
}

}  // namespace
}  // namespace kelvara
