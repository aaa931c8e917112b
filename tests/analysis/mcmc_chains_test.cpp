// Random-walk Metropolis chains on a target whose moments are known.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "analysis/convergence.h"
#include "analysis/mcmc_chains.h"

namespace kelvara {
namespace {

// A correlated normal in two coordinates (means 3 and -1, sds 2 and 0.5, correlation 0.8),
// cut to x0 > -2 so that the chains also meet a wall.
double logTarget(std::span<const double> x)
{
    if (x[0] <= -2)
        return -std::numeric_limits<double>::infinity();
    const double a = (x[0] - 3) / 2;
    const double b = (x[1] + 1) / 0.5;
    return -(a * a - 1.6 * a * b + b * b) / (2 * (1 - 0.64));
}

Result<ChainDraws> run(int threads, std::uint64_t seed = 4)
{
    SquareMatrix start(2);
    start.at(0, 0) = 0.01;
    start.at(1, 1) = 0.01;
    const std::vector<double> mode{3, -1};
    return runChains([] { return LogDensity(logTarget); }, mode, start, {4, 3000, 3000, seed, threads});
}

// The pooled draws reproduce the target's means, spreads and correlation (the cut at -2 lies
// 2.5 sd below the mean and shifts them little), and the chains agree.
TEST(MetropolisChains, DrawFromTheTarget)
{
    const auto draws = run(2);
    ASSERT_TRUE(draws);
    const ChainDraws& d = draws.value();
    double n = 0;
    double mean0 = 0;
    double mean1 = 0;
    for (int c = 0; c < d.chains; ++c)
        for (int s = 0; s < d.steps; ++s) {
            mean0 += d.point(c, s)[0];
            mean1 += d.point(c, s)[1];
            ++n;
        }
    mean0 /= n;
    mean1 /= n;
    double var0 = 0;
    double var1 = 0;
    double cov = 0;
    for (int c = 0; c < d.chains; ++c)
        for (int s = 0; s < d.steps; ++s) {
            const auto x = d.point(c, s);
            var0 += (x[0] - mean0) * (x[0] - mean0) / n;
            var1 += (x[1] - mean1) * (x[1] - mean1) / n;
            cov += (x[0] - mean0) * (x[1] - mean1) / n;
        }
    EXPECT_NEAR(mean0, 3.03, 0.2);
    EXPECT_NEAR(mean1, -0.99, 0.05);
    EXPECT_NEAR(std::sqrt(var0), 1.93, 0.15);
    EXPECT_NEAR(cov / std::sqrt(var0 * var1), 0.79, 0.05);
    EXPECT_GT(d.acceptance, 0.15);
    EXPECT_LT(d.acceptance, 0.45);
    for (std::size_t k = 0; k < 2; ++k) {
        std::vector<std::vector<double>> chains;
        for (int c = 0; c < d.chains; ++c)
            chains.push_back(d.trace(c, k));
        EXPECT_LT(rankNormalizedSplitRhat(chains), 1.02);
        EXPECT_GT(bulkEffectiveSampleSize(chains), 800);
    }
}

// Each chain draws from its own stream: one thread or three give the same draws.
TEST(MetropolisChains, DrawsDoNotDependOnThreads)
{
    const auto one = run(1);
    const auto three = run(3);
    ASSERT_TRUE(one && three);
    EXPECT_EQ(one.value().points, three.value().points);
    EXPECT_EQ(one.value().acceptance, three.value().acceptance);
    EXPECT_NE(run(1, 5).value().points, one.value().points);
}

// A thinned run keeps every k-th step of the same chains: the draws of the full run at steps k, 2k,
// ..., and the acceptance over every step.
TEST(MetropolisChains, AThinnedRunKeepsEveryKthStepOfTheSameChains)
{
    SquareMatrix start(2);
    start.at(0, 0) = 0.01;
    start.at(1, 1) = 0.01;
    const std::vector<double> mode{3, -1};
    const auto every = runChains([] { return LogDensity(logTarget); }, mode, start, {3, 500, 1000, 8, 2});
    const auto thinned = runChains([] { return LogDensity(logTarget); }, mode, start, {3, 500, 1000, 8, 2, 3});
    ASSERT_TRUE(every && thinned);
    const ChainDraws& all = every.value();
    const ChainDraws& kept = thinned.value();
    EXPECT_EQ(kept.thin, 3);
    ASSERT_EQ(kept.steps, 333);
    EXPECT_EQ(kept.points.size(), 3u * 333u * 2u);
    EXPECT_EQ(kept.logDensity.size(), 3u * 333u);
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < kept.steps; ++s) {
            const auto thin = kept.point(c, s);
            const auto full = all.point(c, 3 * s + 2);
            ASSERT_EQ(std::vector<double>(thin.begin(), thin.end()), std::vector<double>(full.begin(), full.end()))
                << c << " " << s;
        }
    EXPECT_EQ(kept.acceptance, all.acceptance);
}

// A proposal covariance that is not positive definite is refused before any step.
TEST(MetropolisChains, RefusesABadStartCovariance)
{
    SquareMatrix flat(2);
    const std::vector<double> mode{3, -1};
    const auto refused = runChains([] { return LogDensity(logTarget); }, mode, flat, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, "the chains' first proposal covariance is not positive definite");
}

}  // namespace
}  // namespace kelvara
