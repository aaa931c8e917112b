// R̂ and the bulk effective sample size on chains whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/convergence.h"

namespace kelvara {
namespace {

using Chains = std::vector<std::vector<double>>;

// Four chains of AR(1) draws x_t = ρ x_(t-1) + √(1 - ρ²) e_t (stationary, unit variance), chain c
// shifted by c × shift.
Chains autoregressive(double rho, double shift, int length = 4000, unsigned seed = 5)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise;
    Chains chains(4);
    for (std::size_t c = 0; c < chains.size(); ++c) {
        double x = noise(generator);
        for (int t = 0; t < length; ++t) {
            x = rho * x + std::sqrt(1 - rho * rho) * noise(generator);
            chains[c].push_back(x + shift * static_cast<double>(c));
        }
    }
    return chains;
}

// Independent draws: R̂ ≈ 1 and ESS ≈ N; AR(1): ESS ≈ N (1 - ρ) / (1 + ρ), R̂ still ≈ 1.
TEST(Convergence, EffectiveSizeOfAutoregressiveChains)
{
    for (const double rho : {0.0, 0.5, 0.9}) {
        const Chains chains = autoregressive(rho, 0);
        const double expected = 16000 * (1 - rho) / (1 + rho);
        EXPECT_NEAR(bulkEffectiveSampleSize(chains), expected, 0.15 * expected) << rho;
        EXPECT_LT(rankNormalizedSplitRhat(chains), 1.01) << rho;
        EXPECT_GT(rankNormalizedSplitRhat(chains), 0.99) << rho;
    }
}

// Chains that do not agree in location give R̂ far above 1 and few effective draws.
TEST(Convergence, ChainsWithDifferentMeansAreFlagged)
{
    const Chains apart = autoregressive(0, 2);
    EXPECT_GT(rankNormalizedSplitRhat(apart), 1.5);
    EXPECT_LT(bulkEffectiveSampleSize(apart), 200);
}

// Chains of one location but different spreads pass the bulk R̂ and fail the folded one.
TEST(Convergence, ChainsWithDifferentSpreadsAreFlaggedByTheFoldedRhat)
{
    Chains chains = autoregressive(0, 0);
    for (double& x : chains[0])
        x *= 4;
    EXPECT_GT(rankNormalizedSplitRhat(chains), 1.1);
}

// A chain that drifts within itself is caught by the split halves.
TEST(Convergence, ADriftWithinEachChainIsFlagged)
{
    Chains chains = autoregressive(0, 0);
    for (auto& chain : chains)
        for (std::size_t t = 0; t < chain.size(); ++t)
            chain[t] += 3.0 * static_cast<double>(t) / static_cast<double>(chain.size());
    EXPECT_GT(rankNormalizedSplitRhat(chains), 1.2);
}

}  // namespace
}  // namespace kelvara
