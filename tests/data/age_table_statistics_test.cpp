/*
 * Checks that the statistics and the age summary of an imported age table are built from its ages
 * alone. CALCnumbersDAT gives the mean, standard error, skew, kurtosis and dispersion, and leaves
 * the chi-square result and its caption empty. summarizeAges then gives a central age whose
 * dispersion equals that of the statistics, and no pooled age.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/age_summary.h"
#include "data/age_table_file.h"
#include "data/measured_ages.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// An age table's statistics come from its ages: the plain mean and moments, the central age of the
// log ages; what needs counts stays blank.
TEST(AgeTableStatistics, ComeFromTheAgesAndLeaveCountsBlank)
{
    // The five ages sum to 78, so the mean is 15.6.
    auto load = OpenAgeTableFile(writeTemporary("stats.csv", "age,1s\n10,1\n12,1\n15,2\n30,3\n11,1\n"));
    ASSERT_TRUE(load.ok());
    MeasuredData& sample = load.value().sample;
    const Settings settings;
    // A default Settings and AgeConstants are enough, because no counts or zeta enter these
    // statistics.
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, settings, AgeConstants{});
    // Computing the statistics must not overwrite the imported ages.
    EXPECT_EQ(*sample.DATage[4], 30) << "the imported ages stay";
    ASSERT_TRUE(statistics.computed);
    EXPECT_DOUBLE_EQ(*statistics.MeasMean, 78.0 / 5);
    double squares = 0;
    for (const double age : {10.0, 12.0, 15.0, 30.0, 11.0})
        squares += (age - 78.0 / 5) * (age - 78.0 / 5);
    // The expected value is the standard deviation with n - 1 = 4, divided by √5.
    EXPECT_NEAR(*statistics.MeasSE, std::sqrt(squares / 4) / std::sqrt(5.0), 1e-12);
    EXPECT_TRUE(statistics.MeasSkew && statistics.MeasKurt);
    // The age of 30 lies far above the other four, so the skew must be positive.
    EXPECT_GT(*statistics.MeasSkew, 0);
    // The chi-square probability needs counts, so it stays unset.
    EXPECT_FALSE(statistics.MeasKhiP);
    EXPECT_EQ(statistics.captions.lblDATkhi, "");
    ASSERT_TRUE(statistics.MeasDisp);

    const AgeSummary summary = summarizeAges(sample, settings, AgeConstants{});
    ASSERT_TRUE(summary.central);
    // Both routes must report the same dispersion.
    EXPECT_DOUBLE_EQ(summary.central->disp, *statistics.MeasDisp);
    EXPECT_FALSE(summary.pooled);
    // The per-grain errors are indexed from 1. Grain 5 keeps the 1σ of 1 it was imported with.
    EXPECT_EQ(*summary.ageSE[5], 1);
    const AgeSummaryCaptions captions = ageSummaryCaptions(summary);
    EXPECT_FALSE(captions.centralAge.empty());
    // With no pooled age, its caption is empty, while the central-age caption is filled.
    EXPECT_EQ(captions.pooledAge, "");
}

}  // namespace
}  // namespace kelvara
