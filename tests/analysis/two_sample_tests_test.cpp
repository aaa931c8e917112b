// The two-sample Kolmogorov–Smirnov and Kuiper tests against enumeration, closed forms and
// published critical values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "analysis/two_sample_tests.h"

namespace kelvara {
namespace {

struct DistanceCase {
    const char* name;
    std::vector<double> first;
    std::vector<double> second;
    double above;
    double below;
};

void PrintTo(const DistanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistributionDistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistributionDistanceTest, MeasuresBothWays)
{
    const DistanceCase& c = GetParam();
    const DistributionDistances distances = distributionDistances(c.first, c.second);
    EXPECT_NEAR(distances.above, c.above, 1e-15);
    EXPECT_NEAR(distances.below, c.below, 1e-15);
    const DistributionDistances swapped = distributionDistances(c.second, c.first);
    EXPECT_NEAR(swapped.above, c.below, 1e-15);
    EXPECT_NEAR(swapped.below, c.above, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistributionDistanceTest,
    testing::Values(DistanceCase{"shifted", {3, 1, 2}, {5, 2, 4, 3}, 0.5, 0},
        DistanceCase{"interleaved", {1, 4}, {2, 3}, 0.5, 0.5},
        // Tied values step together: at 1 the shares are 2/3 and 1/3, at 2 both reach 1.
        DistanceCase{"tied", {1, 1, 2}, {1, 2, 2}, 1.0 / 3, 0},
        DistanceCase{"equal", {7, 8, 9}, {9, 8, 7}, 0, 0},
        DistanceCase{"apart", {1, 2}, {10, 11, 12}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest distance above and below, in units of 1/(nm), of one ordering of the pooled values.
struct OrderingDistances {
    long long above = 0;
    long long below = 0;
};

// P(statistic >= k/(nm)) for every attainable k, by walking all C(n + m, n) orderings of two
// samples; the statistic is D (the larger distance) or, with `kuiper`, V (their sum).
std::map<long long, double> enumeratedTail(int n, int m, bool kuiper = false)
{
    std::map<long long, long long> counts;
    long long total = 0;
    for (unsigned mask = 0; mask < (1u << (n + m)); ++mask) {
        if (__builtin_popcount(mask) != n)
            continue;
        long long difference = 0;
        OrderingDistances distances;
        for (int position = 0; position < n + m; ++position) {
            difference += (mask >> position) & 1u ? m : -n;
            distances.above = std::max(distances.above, difference);
            distances.below = std::max(distances.below, -difference);
        }
        ++counts[kuiper ? distances.above + distances.below : std::max(distances.above, distances.below)];
        ++total;
    }
    std::map<long long, double> tail;
    long long atLeast = 0;
    for (auto it = counts.rbegin(); it != counts.rend(); ++it) {
        atLeast += it->second;
        tail[it->first] = static_cast<double>(atLeast) / static_cast<double>(total);
    }
    return tail;
}

struct SizeCase {
    int n;
    int m;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.n << "x" << c.m;
}

class ExactKolmogorovSmirnovTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ExactKolmogorovSmirnovTest, MatchesEveryOrderingCounted)
{
    const auto [n, m] = GetParam();
    for (const auto& [k, p] : enumeratedTail(n, m)) {
        const double d = static_cast<double>(k) / (static_cast<double>(n) * m);
        EXPECT_NEAR(kolmogorovSmirnovExactP(d, n, m), p, 1e-13) << "D = " << k << "/" << n * m;
        // Between two attainable values P stays at that of the next one up.
        EXPECT_NEAR(kolmogorovSmirnovExactP(d - 0.4 / (n * m), n, m), p, 1e-13);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExactKolmogorovSmirnovTest,
    testing::Values(SizeCase{1, 1}, SizeCase{3, 4}, SizeCase{5, 5}, SizeCase{4, 9}, SizeCase{7, 7}, SizeCase{2, 12}),
    [](const auto& info) { return std::to_string(info.param.n) + "x" + std::to_string(info.param.m); });

// For equal sizes P(D >= k/n) = 2 Σ (-1)^(j+1) C(2n, n - jk) / C(2n, n) (Gnedenko and Korolyuk).
double binomialRatio(int n, int k)
{
    // C(2n, n - k) / C(2n, n) = Π_{i=1..k} (n - k + i) / (n + i).
    double ratio = 1;
    for (int i = 1; i <= k; ++i)
        ratio *= static_cast<double>(n - k + i) / (n + i);
    return ratio;
}

TEST(ExactKolmogorovSmirnov, MatchesTheClosedFormForEqualSizes)
{
    for (const int n : {20, 30, 50}) {
        for (int k = 1; k <= n; ++k) {
            double expected = 0;
            for (int j = 1; j * k <= n; ++j)
                expected += (j % 2 == 1 ? 2 : -2) * binomialRatio(n, j * k);
            EXPECT_NEAR(kolmogorovSmirnovP(static_cast<double>(k) / n, n, n), expected, 1e-12) << n << " " << k;
        }
    }
}

struct CriticalCase {
    int n;
    double alpha;
    int critical;  // the smallest k with P(D >= k/n) <= alpha
};

void PrintTo(const CriticalCase& c, std::ostream* os)
{
    *os << "n=" << c.n << " alpha=" << c.alpha;
}

class CriticalValueTest : public testing::TestWithParam<CriticalCase> {};

// The two-sided critical values of the tables for two samples of n each.
TEST_P(CriticalValueTest, ReproducesTheTable)
{
    const CriticalCase& c = GetParam();
    EXPECT_LE(kolmogorovSmirnovP(static_cast<double>(c.critical) / c.n, c.n, c.n), c.alpha);
    EXPECT_GT(kolmogorovSmirnovP(static_cast<double>(c.critical - 1) / c.n, c.n, c.n), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(Table, CriticalValueTest,
    testing::Values(CriticalCase{10, 0.05, 7}, CriticalCase{10, 0.01, 8}, CriticalCase{20, 0.05, 9},
        CriticalCase{20, 0.01, 11}, CriticalCase{30, 0.05, 11}, CriticalCase{30, 0.01, 13}));

struct TailCase {
    double lambda;
    double kolmogorov;
    double kuiper;
};

void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << "lambda=" << c.lambda;
}

class AsymptoticTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(AsymptoticTailTest, GivesTheTabulatedProbability)
{
    const TailCase& c = GetParam();
    if (c.kolmogorov >= 0) {
        EXPECT_NEAR(kolmogorovTail(c.lambda), c.kolmogorov, 1e-3 * std::max(c.kolmogorov, 1e-3));
    }
    if (c.kuiper >= 0) {
        EXPECT_NEAR(kuiperTail(c.lambda), c.kuiper, 5e-3 * std::max(c.kuiper, 1e-3));
    }
}

// Critical points of the Kolmogorov distribution (1.2238, 1.3581, 1.6276 for 10, 5, 1 %; tables
// give four digits) and of Stephens' modified Kuiper statistic (1.620, 1.747, 1.862, 2.001 for 10,
// 5, 2.5, 1 %; three digits), and series values worked out to many terms (to 1e-3 and 5e-3
// relative, or 1e-6 absolute near 1).
INSTANTIATE_TEST_SUITE_P(Points, AsymptoticTailTest,
    testing::Values(TailCase{1.2238, 0.10, -1}, TailCase{1.3581, 0.05, -1}, TailCase{1.6276, 0.01, -1},
        TailCase{1.620, -1, 0.10}, TailCase{1.747, -1, 0.05}, TailCase{1.862, -1, 0.025},
        TailCase{2.001, -1, 0.01}, TailCase{0.1, 1, 1}, TailCase{0, 1, 1}, TailCase{10, 0, 0}));

// Values of the series summed to a hundred terms.
TEST(AsymptoticTail, MatchesTheSeriesSummedFar)
{
    EXPECT_NEAR(kolmogorovTail(0.5), 0.9639452436648751, 1e-13);
    EXPECT_NEAR(kolmogorovTail(1.0), 0.26999967167735456, 1e-13);
    EXPECT_NEAR(kuiperTail(0.5), 0.999999470519212, 1e-13);
    EXPECT_NEAR(kuiperTail(0.7), 0.9969499636254464, 1e-13);
    EXPECT_NEAR(kuiperTail(1.0), 0.8220766443569294, 1e-13);
}

TEST(AsymptoticTail, TheTwoKolmogorovSeriesMeetAtTheirSwitch)
{
    const double below = kolmogorovTail(std::nextafter(1.18, 0.0));
    const double at = kolmogorovTail(1.18);
    EXPECT_NEAR(below, at, 1e-14);
    double previous = 1;
    for (double lambda = 0.05; lambda < 3; lambda += 0.01) {
        EXPECT_LE(kolmogorovTail(lambda), previous + 1e-15) << lambda;
        previous = kolmogorovTail(lambda);
    }
}

TEST(KolmogorovSmirnovP, LargeSamplesTakeStephensCorrection)
{
    const int n = 600;
    const int m = 500;
    const double root = std::sqrt(n * m / 1100.0);
    EXPECT_DOUBLE_EQ(kolmogorovSmirnovP(0.08, n, m), kolmogorovTail((root + 0.12 + 0.11 / root) * 0.08));
    // Near the 5 % point the corrected asymptotic and the exact value of 500 × 500 agree closely.
    const double exact = kolmogorovSmirnovP(0.086, 500, 500);
    const double rootEqual = std::sqrt(250.0);
    EXPECT_NEAR(kolmogorovTail((rootEqual + 0.12 + 0.11 / rootEqual) * 0.086), exact, 0.1 * exact);
}

// The corrected asymptotic Kuiper probability runs low for small samples; the header states the
// figures of this case.
TEST(KuiperP, StatesHowLowItRunsForSmallSamples)
{
    EXPECT_NEAR(enumeratedTail(8, 8, true).at(48), 0.094, 0.0005);
    EXPECT_NEAR(kuiperP(0.75, 8, 8), 0.063, 0.0005);
}

TEST(CompareSamples, GivesBothTests)
{
    const std::vector<double> first{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> second{5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5};
    const auto tests = compareSamples(first, second);
    ASSERT_TRUE(tests);
    EXPECT_NEAR(tests->ks.d, 0.5, 1e-15);
    EXPECT_NEAR(tests->kuiper.v, 0.5, 1e-15);
    EXPECT_TRUE(tests->ks.exact);
    EXPECT_DOUBLE_EQ(tests->ks.p, kolmogorovSmirnovExactP(0.5, 10, 8));
    EXPECT_DOUBLE_EQ(tests->kuiper.p, kuiperP(0.5, 10, 8));
    const auto same = compareSamples(first, first);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->ks.d, 0);
    EXPECT_EQ(same->ks.p, 1);
    EXPECT_EQ(same->kuiper.p, 1);
}

TEST(CompareSamples, NeedsValuesOnBothSides)
{
    const std::vector<double> some{1, 2};
    EXPECT_FALSE(compareSamples(some, {}));
    EXPECT_FALSE(compareSamples({}, some));
    EXPECT_FALSE(compareSamples(some, std::vector<double>{1, std::nan("")}));
}

TEST(WorkingSetAges, AreSelAgeOneToNsel)
{
    SynthesisModel model;
    model.SelAge[1] = 120;
    model.SelAge[2] = 130;
    model.SelAge[3] = 140;
    model.Nsel = 2;
    const auto ages = workingSetAges(model);
    EXPECT_EQ(std::vector<double>(ages.begin(), ages.end()), (std::vector<double>{120, 130}));
    model.Nsel = 500;
    EXPECT_EQ(workingSetAges(model).size(), 200u);
}

}  // namespace
}  // namespace kelvara
