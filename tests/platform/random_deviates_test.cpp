/*
 * Checks the random deviates by sampling. Each test seeds a UniformGenerator and draws 200000
 * values through poissonDeviate, standardNormalDeviate, lognormalFactor or binomialDeviate. It
 * then compares the sample's mean, variance, value frequencies or tail share with those of the
 * distribution, mostly within about five standard errors. Parameterized suites run the Poisson
 * checks over a spread of means. Plain tests cover means that give zero, huge means, repeated
 * seeds and parameters that leave nothing to draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/random_deviates.h"

namespace kelvara {
namespace {

// Every tolerance below shrinks with the square root of this count; for a Poisson mean of 3 the
// bound on the mean is 5·sqrt(3/200000) ≈ 0.019.
constexpr int kDraws = 200000;

struct Moments {
    double mean = 0;
    double variance = 0;
};

template <class Draw>
Moments momentsOf(Draw draw)
{
    // The values are kept so that the variance can be taken about the finished mean in a second
    // pass.
    std::vector<double> values(kDraws);
    for (double& value : values)
        value = draw();
    double sum = 0;
    for (const double value : values)
        sum += value;
    const double mean = sum / kDraws;
    double squares = 0;
    for (const double value : values)
        squares += (value - mean) * (value - mean);
    // Dividing by n - 1 gives the unbiased sample variance, which the tests compare with the
    // distribution's own variance.
    return Moments{mean, squares / (kDraws - 1)};
}

struct PoissonCase {
    double mean;
};

// Lets gtest name each parameterized case by its mean in the test output.
void PrintTo(const PoissonCase& poissonCase, std::ostream* os)
{
    *os << "mean " << poissonCase.mean;
}

class PoissonMoments : public testing::TestWithParam<PoissonCase> {};

// Mean and variance both equal the Poisson mean; each within five standard errors of its estimate.
TEST_P(PoissonMoments, MeanAndVarianceEqualTheMean)
{
    const double mu = GetParam().mean;
    UniformGenerator generator(1234);
    const Moments moments = momentsOf([&] { return static_cast<double>(poissonDeviate(mu, generator)); });
    EXPECT_NEAR(moments.mean, mu, 5 * std::sqrt(mu / kDraws));
    // Var(s²) ≈ (μ4 - σ⁴) / n with μ4 = μ + 3μ² for a Poisson distribution.
    EXPECT_NEAR(moments.variance, mu, 5 * std::sqrt((mu + 2 * mu * mu) / kDraws));
}

// The means run from well below one up to millions, so both small and very large means are drawn.
INSTANTIATE_TEST_SUITE_P(SmallAndLargeMeans, PoissonMoments,
    testing::Values(PoissonCase{0.05}, PoissonCase{0.7}, PoissonCase{3}, PoissonCase{9.99}, PoissonCase{10},
        PoissonCase{27.5}, PoissonCase{250}, PoissonCase{1e4}, PoissonCase{3e6}));

double poissonProbability(double mu, int k)
{
    // The Poisson probability e^-μ μ^k / k! is computed in logs so that large μ and k do not
    // overflow; for μ = 6 and k = 6 it gives about 0.161.
    return std::exp(-mu + k * std::log(mu) - std::lgamma(k + 1.0));
}

class PoissonFrequencies : public testing::TestWithParam<PoissonCase> {};

// The share of every value near the mean matches its probability: a method that gets the moments
// right with a wrong shape fails here.
TEST_P(PoissonFrequencies, FollowTheProbabilities)
{
    const double mu = GetParam().mean;
    UniformGenerator generator(777);
    // The window spans about three standard deviations on each side plus three; for μ = 6, width =
    // int(7.35) + 3 = 10 and low = max(0, 6 - 10) = 0, so counts holds k = 0..20.
    const int width = static_cast<int>(3 * std::sqrt(mu)) + 3;
    const int low = std::max(0, static_cast<int>(mu) - width);
    std::vector<int> counts(static_cast<std::size_t>(2 * width + 1), 0);
    for (int draw = 0; draw < kDraws; ++draw) {
        const auto k = poissonDeviate(mu, generator);
        // Draws outside the window are dropped, and only the window's cells are checked.
        if (k >= low && k < low + static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(k - low)];
    }
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const double p = poissonProbability(mu, low + static_cast<int>(index));
        const double expected = p * kDraws;
        // This is the binomial standard error of one cell's count with five-sigma slack, plus one
        // so that a cell with a tiny expected count does not fail on a single draw.
        EXPECT_NEAR(counts[index], expected, 5 * std::sqrt(expected * (1 - p)) + 1) << "k = " << low + index;
    }
}

INSTANTIATE_TEST_SUITE_P(BothMethods, PoissonFrequencies,
    testing::Values(PoissonCase{1.5}, PoissonCase{6}, PoissonCase{10}, PoissonCase{14}, PoissonCase{60}));

TEST(PoissonDeviate, MeansWithoutDrawsGiveZero)
{
    UniformGenerator generator;
    // A zero, negative or NaN mean must give 0.
    for (const double mean : {0.0, -3.0, std::nan("")})
        EXPECT_EQ(poissonDeviate(mean, generator), 0) << mean;
}

TEST(PoissonDeviate, HugeMeansStayInRange)
{
    UniformGenerator generator;
    for (const double mean : {1e15, 1e300, static_cast<double>(INFINITY)}) {
        const auto k = poissonDeviate(mean, generator);
        // Every huge or infinite mean must come out within 1e9 of 1e15.
        EXPECT_NEAR(static_cast<double>(k), 1e15, 1e9) << mean;
    }
}

TEST(PoissonDeviate, SameSeedSameDeviates)
{
    UniformGenerator first(42);
    UniformGenerator second(42);
    // Two generators with the same seed must give the same deviates for both small and large
    // means.
    for (const double mean : {0.3, 4.0, 12.0, 500.0})
        EXPECT_EQ(poissonDeviate(mean, first), poissonDeviate(mean, second));
}

TEST(StandardNormalDeviate, HasMeanZeroAndVarianceOne)
{
    UniformGenerator generator(9);
    const Moments moments = momentsOf([&] { return standardNormalDeviate(generator); });
    EXPECT_NEAR(moments.mean, 0, 5 / std::sqrt(kDraws));
    EXPECT_NEAR(moments.variance, 1, 5 * std::sqrt(2.0 / kDraws));
}

TEST(StandardNormalDeviate, TailShareMatchesTheNormalDistribution)
{
    UniformGenerator generator(10);
    int beyond = 0;
    for (int draw = 0; draw < kDraws; ++draw)
        beyond += std::fabs(standardNormalDeviate(generator)) > 1.959963984540054;
    const double p = 0.05;
    EXPECT_NEAR(beyond, p * kDraws, 5 * std::sqrt(kDraws * p * (1 - p)));
}

TEST(LognormalFactor, HasMeanOneAndTheCoefficientOfVariation)
{
    for (const double cv : {0.05, 0.5, 1.0}) {
        // The generator is reseeded for each cv, so every coefficient gets the same uniform
        // stream.
        UniformGenerator generator(11);
        const Moments moments = momentsOf([&] { return lognormalFactor(cv, generator); });
        // The spread of a log-normal sample's moments grows fast with cv: generous bounds.
        EXPECT_NEAR(moments.mean, 1, 10 * cv / std::sqrt(kDraws)) << cv;
        // The standard deviation of a mean-one factor equals its coefficient of variation, and
        // here it must lie within 5% of cv.
        EXPECT_NEAR(std::sqrt(moments.variance), cv, 0.05 * cv) << cv;
    }
}

TEST(LognormalFactor, ZeroVariationIsOneWithoutADraw)
{
    UniformGenerator generator(5);
    UniformGenerator untouched(5);
    EXPECT_EQ(lognormalFactor(0, generator), 1);
    // Equal next values show that a cv of zero took no uniform from the generator.
    EXPECT_EQ(generator.next(), untouched.next());
}

// Mean m p and variance m p (1 - p), each within five standard errors, for the exact count and
// the normal rounding of very large trials; the ends of p give no spread at all.
TEST(BinomialDeviate, HasTheBinomialMoments)
{
    struct Case {
        std::int64_t trials;
        double p;
    };
    for (const Case c : {Case{1, 0.3}, Case{40, 0.5}, Case{250, 0.07}, Case{50000, 0.4}}) {
        UniformGenerator generator(77);
        const double n = static_cast<double>(c.trials);
        const double variance = n * c.p * (1 - c.p);
        const Moments moments = momentsOf([&] { return static_cast<double>(binomialDeviate(c.trials, c.p, generator)); });
        EXPECT_NEAR(moments.mean, n * c.p, 5 * std::sqrt(variance / kDraws)) << c.trials;
        // The variance is held to a flat 3% of m p (1 - p); for 40 trials at p = 0.5 that is 10 ±
        // 0.3.
        EXPECT_NEAR(moments.variance, variance, 0.03 * variance) << c.trials;
    }
    UniformGenerator generator(3);
    // A p of 0 or 1, or zero trials, leaves nothing random: the result is 0, every trial, or 0.
    EXPECT_EQ(binomialDeviate(30, 0, generator), 0);
    EXPECT_EQ(binomialDeviate(30, 1, generator), 30);
    EXPECT_EQ(binomialDeviate(0, 0.5, generator), 0);
}

}  // namespace
}  // namespace kelvara
