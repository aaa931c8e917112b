#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "analysis/information_matrix.h"
#include "platform/random.h"
#include "platform/run_control.h"
#include "platform/result.h"

namespace kelvara {

// A log density, -infinity outside its support. Each chain calls its own (one per thread).
using LogDensity = std::function<double(std::span<const double>)>;
using LogDensityMaker = std::function<LogDensity()>;

struct ChainSettings {
    int chains = 4;
    // Steps of the warm-up (adapting, not kept) and kept steps after it.
    int warmup = 2000;
    int steps = 2000;
    std::uint64_t seed = kStartSeed;
    int threads = 1;
    // Each chain keeps every thin-th step after the warm-up: steps / thin draws.
    int thin = 1;
};

// How the chains report as they go (the share of all steps done) and how they are stopped.
using ChainControl = RunControl;

// The kept draws of every chain.
struct ChainDraws {
    std::size_t dimension = 0;
    int chains = 0;
    // Kept steps per chain, each the last of thin steps.
    int steps = 0;
    int thin = 1;
    // Chain c, step s, coordinate d at ((c × steps) + s) × dimension + d.
    std::vector<double> points;
    // The log density of each kept draw, chain c, step s at c × steps + s.
    std::vector<double> logDensity;
    // The share of proposals accepted after the warm-up, over all chains and every step, kept or not.
    double acceptance = 0;

    [[nodiscard]] std::span<const double> point(int chain, int step) const;
    // One coordinate of one chain, step by step.
    [[nodiscard]] std::vector<double> trace(int chain, std::size_t coordinate) const;
};

// Random-walk Metropolis chains. Chain c draws from UniformGenerator(streamSeed(seed, c)) alone,
// so the draws do not depend on the number of threads. L L' starts as `covariance` (the posterior's
// near the mode, say), and the chain at the mode moved by L z (redrawn until the density is
// finite, the mode itself after 100 tries). Proposals are x + √λ L z, z standard normal, λ from
// 2.38² / d. In the warm-up, λ follows the acceptance towards 0.234 (Robbins–Monro, steps
// (1 + t)^-0.6), and at the ends of growing windows (25, 40, 60 and 90 % of it, the first after
// 15 %) L L' becomes the covariance of the window's draws, averaged over the chains, and λ starts
// afresh. The chains meet only there, so their draws still do not depend on the threads. After
// the warm-up nothing changes.
// Refused when cancelled or when the covariance is not positive definite.
[[nodiscard]] Result<ChainDraws> runChains(const LogDensityMaker& makeDensity, std::span<const double> mode,
                                           const SquareMatrix& covariance, const ChainSettings& settings,
                                           const ChainControl& control = {});

}  // namespace kelvara
