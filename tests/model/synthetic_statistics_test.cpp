/*
 * Checks CALCnumbersSYNT, which reads the first Nsel entries of a model's SelAge and returns a
 * SyntheticDescription: optional statistics (sum, sum of squares, mean, SD, SE, skewness,
 * kurtosis) and the caption strings shown for them. Each case builds a working set with
 * workingSetOf, compares every optional value within a relative tolerance and compares the
 * captions exactly. A statistic the grain count cannot define must be absent and its caption
 * empty. An Nsel outside the working-set bounds leaves every statistic undefined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <ostream>
#include <vector>

#include "model/synthetic_statistics.h"
#include "model_test_support.h"

namespace kelvara {
namespace {

// Expected values, absent where the working set does not define them.
struct Expected {
    // The cases show the thresholds: the mean needs one age, SD and SE need two, skewness three
    // and kurtosis four, and an empty set has none.
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<double> se;
    std::optional<double> skew;
    std::optional<double> kurt;
};

struct StatisticsCase {
    const char* name;
    std::vector<double> ages;
    Expected expected;
    // Captions are compared as a whole, in the order count, mean (one decimal), SE, skewness and
    // kurtosis (two decimals each); for example the default sample gives "100", "150.5", "2.90",
    // "0.00", "-1.20".
    SyntheticCaptions captions;
};

void PrintTo(const StatisticsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Consecutive ages starting at first, one apart; agesFrom(101, 100) gives 101, 102, ..., 200.
std::vector<double> agesFrom(double first, int count)
{
    std::vector<double> ages(count);
    std::iota(ages.begin(), ages.end(), first);
    return ages;
}

// SelAge is read from index 1, so the ages go to indices 1..n and Nsel is set to n; later entries
// keep the values of a default-constructed model.
SynthesisModel workingSetOf(const std::vector<double>& ages)
{
    SynthesisModel model;
    model.Nsel = static_cast<int>(ages.size());
    std::copy(ages.begin(), ages.end(), model.SelAge.begin() + 1);
    return model;
}

// Presence is asserted first, so an absent actual value is never dereferenced. The tolerance is
// relative with a floor: 150.5 allows 1.505e-10, while values near zero still get 1e-12.
void expectClose(const std::optional<double>& actual, const std::optional<double>& expected, const char* what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-12 * std::max(1.0, std::abs(*expected))) << what;
    }
}

class StatisticsTest : public testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsTest, DescribesTheWorkingSet)
{
    const StatisticsCase& c = GetParam();
    const SyntheticDescription description = CALCnumbersSYNT(workingSetOf(c.ages));
    const SyntheticStatistics& statistics = description.statistics;
    EXPECT_EQ(statistics.n, static_cast<int>(c.ages.size()));
    expectClose(statistics.SynMean, c.expected.mean, "mean");
    expectClose(statistics.SynSD, c.expected.sd, "sd");
    expectClose(statistics.SynSE, c.expected.se, "se");
    expectClose(statistics.SynSkew, c.expected.skew, "skew");
    expectClose(statistics.SynKurt, c.expected.kurt, "kurt");
    EXPECT_EQ(description.captions, c.captions);
}

// References computed independently in higher-level arithmetic from the same formulas.
INSTANTIATE_TEST_SUITE_P(WorkingSets, StatisticsTest,
    testing::Values(
        // The default synthetic sample: ages 101..200 Ma, one each.
        StatisticsCase{"DefaultSample", agesFrom(101, 100),
            {150.5, 29.011491975882016, 2.9011491975882016, 0.0, -1.1999999999999993},
            {"100", "150.5", "2.90", "0.00", "-1.20"}},
        // Equal ages: s is replaced by 1e-05, the kurtosis is -3 * 9 / 2.
        StatisticsCase{"FourEqualAges", {150, 150, 150, 150}, {150, 1e-05, 5e-06, 0.0, -13.5},
            {"4", "150.0", "0.00", "0.00", "-13.50"}},
        StatisticsCase{"FourAges", {100, 110, 130, 170},
            {127.5, 30.956959368344517, 15.478479684172259, 1.1376243669576889, 0.7576559546313799},
            {"4", "127.5", "15.48", "1.14", "0.76"}},
        StatisticsCase{"EightAges", {120.5, 101.25, 180, 133, 99.75, 150, 150, 142},
            {134.5625, 27.040561463951047, 9.56028218912571, 0.1891693038962453, -0.3350797620710759},
            {"8", "134.6", "9.56", "0.19", "-0.34"}},
        // Too few grains: what is defined is shown, the rest is blank.
        StatisticsCase{"ThreeAges", {100, 110, 130},
            {113.33333333333333, 15.275252316519467, 8.819171036881968, 0.9352195295828272, std::nullopt},
            {"3", "113.3", "8.82", "0.94", ""}},
        StatisticsCase{"TwoAges", {100, 110}, {105, 7.0710678118654755, 5.0, std::nullopt, std::nullopt},
            {"2", "105.0", "5.00", "", ""}},
        StatisticsCase{"TwoEqualAges", {120, 120}, {120, 1e-05, 1e-05 / std::sqrt(2.0), std::nullopt, std::nullopt},
            {"2", "120.0", "0.00", "", ""}},
        StatisticsCase{"OneAge", {150}, {150, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
            {"1", "150.0", "", "", ""}},
        StatisticsCase{"NoAges", {}, {}, {"0", "", "", "", ""}}));

// Only ages 101..120 count. Any of the 1e9 entries past Nsel would wreck the mean, whereas the
// expected 110.5 and SE 1.32 come from the twenty ages alone.
TEST(CalcNumbersSynt, UsesOnlyTheFirstNselAges)
{
    SynthesisModel model = workingSetOf(agesFrom(101, 20));
    for (int i = 21; i <= kMaxWorkingSet; ++i)
        model.SelAge[i] = 1e9;
    const SyntheticDescription description = CALCnumbersSYNT(model);
    EXPECT_EQ(description.captions, (SyntheticCaptions{"20", "110.5", "1.32", "0.00", "-1.20"}));
}

TEST(CalcNumbersSynt, NselOutsideTheWorkingSetBoundsDefinesNothing)
{
    // -1 lies below and 201 above the accepted range (200 ages are still accepted below). n still
    // reports the raw Nsel, and its caption is that number as text.
    for (const int nsel : {-1, 201, 100000}) {
        SynthesisModel model = workingSetOf(agesFrom(101, 100));
        model.Nsel = nsel;
        const SyntheticDescription description = CALCnumbersSYNT(model);
        EXPECT_EQ(description.statistics.n, nsel);
        EXPECT_FALSE(description.statistics.SynSum.has_value()) << nsel;
        EXPECT_FALSE(description.statistics.SynMean.has_value()) << nsel;
        EXPECT_FALSE(description.statistics.SynKurt.has_value()) << nsel;
        EXPECT_EQ(description.captions, (SyntheticCaptions{std::to_string(nsel), "", "", "", ""}));
    }
}

TEST(CalcNumbersSynt, TheDefaultModelShowsTheDefaultCaptions)
{
    // testing_support::synthesized with empty node lists gives the same captions as the
    // DefaultSample case above.
    const SynthesisModel model = testing_support::synthesized({}, {});
    EXPECT_EQ(CALCnumbersSYNT(model).captions, (SyntheticCaptions{"100", "150.5", "2.90", "0.00", "-1.20"}));
}

TEST(CalcNumbersSynt, FullSetOfTwoHundredAges)
{
    // For ages 1..200 the sum is 200 * 201 / 2 = 20100. The expected SynSumSq is n(n² - 1) / 12 =
    // 666650, which is the sum of squared deviations from the mean 100.5, not the raw sum of
    // squares 2686700.
    const SyntheticDescription description = CALCnumbersSYNT(workingSetOf(agesFrom(1, 200)));
    EXPECT_EQ(description.captions.lblSynN, "200");
    EXPECT_EQ(description.captions.lblSynMean, "100.5");
    EXPECT_DOUBLE_EQ(*description.statistics.SynSum, 20100);
    EXPECT_DOUBLE_EQ(*description.statistics.SynSumSq, 200 * (200.0 * 200 - 1) / 12);
}

}  // namespace
}  // namespace kelvara
