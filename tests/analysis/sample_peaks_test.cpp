/*
 * Tests the entry point that fits peaks to one sample. Simulated two-group counts are turned into
 * peak data, then fitted with a BIC-chosen k, with a fixed k = 3 and with the four-parameter
 * minimum-age model, and each result is checked against chooseBinomialMixture's own fits and
 * against peakChoiceText's label. A second test covers how peakDataOf picks its data and the
 * reasons it gives for refusing.
 */
#include <gtest/gtest.h>

#include "analysis/binomial_mixture.h"
#include "analysis/sample_peaks.h"
#include "../data/track_count_samples.h"
#include "simulated_counts.h"

namespace kelvara {
namespace {

using namespace track_count_samples;

// The entry point the comparison window uses gives what the fits underneath give.
TEST(SamplePeaks, EachChoiceGivesItsFit)
{
    // A fixed seed makes the simulated grains, and so both fit routes, the same on every run.
    std::mt19937 generator(11);
    // 120 grains whose true log ratios are ln 0.3 or ln 0.9, drawn with probabilities 0.4 and 0.6:
    // two groups for the mixture to find.
    const std::vector<TrackCounts> grains = simulated_counts::simulateGrains(
        generator, 120, simulated_counts::groups({std::log(0.3), std::log(0.9)}, {0.4, 0.6}));
    const auto data = peakDataOf(sampleOf(grains), laboratory(), AgeConstants{}, "sample");
    ASSERT_TRUE(data);
    ASSERT_TRUE(std::holds_alternative<CountData>(data.value()));
    const auto fits = chooseBinomialMixture(grains);
    ASSERT_TRUE(fits);

    // An empty choice lets BIC pick k, so the result must equal the best fit, with one BIC entry
    // for each fitted k.
    const auto byBic = fitSamplePeaks(data.value(), {});
    ASSERT_TRUE(byBic);
    EXPECT_EQ(byBic.value().peaks.size(), fits.value().best().components.size());
    EXPECT_EQ(byBic.value().bic, fits.value().best().bic);
    EXPECT_EQ(byBic.value().bicByK.size(), fits.value().fits.size());
    EXPECT_EQ(peakChoiceText(byBic.value()), "k = " + std::to_string(byBic.value().peaks.size()) + " by BIC");

    const auto three = fitSamplePeaks(data.value(), {PeakChoice::Model::Mixture, 3});
    ASSERT_TRUE(three);
    EXPECT_EQ(three.value().peaks.size(), 3u);
    // The k = 3 result matches fits[2], so the list of fits runs from k = 1.
    EXPECT_EQ(three.value().logLikelihood, fits.value().fits[2].logLikelihood);
    EXPECT_EQ(peakChoiceText(three.value()), "k = 3");

    const auto minimum = fitSamplePeaks(data.value(), {PeakChoice::Model::MinimumAge4, std::nullopt});
    ASSERT_TRUE(minimum);
    EXPECT_TRUE(minimum.value().minimumAge());
    ASSERT_EQ(minimum.value().peaks.size(), 1u);
    EXPECT_TRUE(minimum.value().sigma && minimum.value().muAge);
    EXPECT_LE(minimum.value().peaks[0].age, byBic.value().peaks[0].age * 1.1);
    EXPECT_EQ(peakChoiceText(minimum.value()), "minimum age, 4 parameters");
}

// Counts first; an age table's ages with errors otherwise; a reason for everything else.
TEST(SamplePeaks, TheDataComeFromTheCountsOrTheAgesWithErrors)
{
    MeasuredData ages;
    ages.SampleKind = kAgeTableSample;
    ages.Ngrain = 3;
    for (int grain = 1; grain <= 3; ++grain) {
        // DATage counts grains from 1, giving ages 10, 20 and 30, each with an error of 1.
        ages.DATage[grain] = 10.0 * grain;
        ages.DATageSE[grain] = 1.0;
    }
    const auto logAges = peakDataOf(ages, laboratory(), AgeConstants{}, "t.csv");
    ASSERT_TRUE(logAges);
    ASSERT_TRUE(std::holds_alternative<LogAges>(logAges.value()));
    // The error of ln age is SE / age, so the third grain, at zero-based index 2, gives 1/30.
    EXPECT_DOUBLE_EQ(std::get<LogAges>(logAges.value()).se[2], 1.0 / 30);

    MeasuredData composite = sampleOf({{10, 20}, {30, 40}});
    composite.SampleKind = kCompositeSample;
    EXPECT_EQ(peakDataOf(composite, laboratory(), AgeConstants{}, "c.gra").error().reason,
              "peaks need a single sample: c.gra is a composite of several");
    // One missing error is enough to drop the age route, so the refusal names the track counts the
    // table lacks.
    ages.DATageSE[2].reset();
    EXPECT_EQ(peakDataOf(ages, laboratory(), AgeConstants{}, "t.csv").error().reason,
              "peaks need track counts: t.csv has no grain with Ns + Ni > 0");
}

}  // namespace
}  // namespace kelvara
