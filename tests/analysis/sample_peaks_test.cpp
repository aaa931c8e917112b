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
    std::mt19937 generator(11);
    const std::vector<TrackCounts> grains = simulated_counts::simulateGrains(
        generator, 120, simulated_counts::groups({std::log(0.3), std::log(0.9)}, {0.4, 0.6}));
    const AgeEquation equation(sampleOf({}), laboratory(), AgeConstants{});
    const double lambda = AgeConstants{}.LambdaD;
    const auto fits = chooseBinomialMixture(grains);
    ASSERT_TRUE(fits);

    const auto byBic = fitSamplePeaks(grains, equation, lambda, {});
    ASSERT_TRUE(byBic);
    EXPECT_EQ(byBic.value().peaks.size(), fits.value().best().components.size());
    EXPECT_EQ(byBic.value().bic, fits.value().best().bic);
    EXPECT_EQ(byBic.value().bicByK.size(), fits.value().fits.size());
    EXPECT_EQ(peakChoiceText(byBic.value()), "k = " + std::to_string(byBic.value().peaks.size()) + " by BIC");

    const auto three = fitSamplePeaks(grains, equation, lambda, {PeakChoice::Model::Mixture, 3});
    ASSERT_TRUE(three);
    EXPECT_EQ(three.value().peaks.size(), 3u);
    EXPECT_EQ(three.value().logLikelihood, fits.value().fits[2].logLikelihood);
    EXPECT_EQ(peakChoiceText(three.value()), "k = 3");

    const auto minimum = fitSamplePeaks(grains, equation, lambda, {PeakChoice::Model::MinimumAge4, std::nullopt});
    ASSERT_TRUE(minimum);
    EXPECT_TRUE(minimum.value().minimumAge());
    ASSERT_EQ(minimum.value().peaks.size(), 1u);
    EXPECT_TRUE(minimum.value().sigma && minimum.value().muAge);
    EXPECT_LE(minimum.value().peaks[0].age, byBic.value().peaks[0].age * 1.1);
    EXPECT_EQ(peakChoiceText(minimum.value()), "minimum age, 4 parameters");

    EXPECT_FALSE(fitSamplePeaks(std::vector<TrackCounts>{}, equation, lambda, {}));
}

}  // namespace
}  // namespace kelvara
