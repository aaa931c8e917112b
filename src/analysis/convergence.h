#pragma once

#include <vector>

namespace kelvara {

// Whether chains of one quantity (chains[c][s], at least two draws each, all of one length)
// agree, after Vehtari, Gelman, Simpson, Carpenter and Bürkner, "Rank-normalization, folding,
// and localization: an improved R̂ for assessing convergence of MCMC", Bayesian Analysis 16
// (2021). Each chain is split into halves (a middle draw of an odd length is dropped) and the
// pooled draws are replaced by their normal scores Φ⁻¹((r - 3/8) / (S + 1/4)), r the average
// rank among all S draws.

// R̂ = √(var⁺ / W) of the normal scores, var⁺ = (n - 1) / n W + B / n, W the mean within-half
// variance and B / n the variance of the half means; the larger of that for the draws and for
// their distances from the pooled median (folded). 1 for chains that agree.
[[nodiscard]] double rankNormalizedSplitRhat(const std::vector<std::vector<double>>& chains);

// The bulk effective sample size: S / τ with τ = -1 + 2 Σ ρ̂_t of the normal scores of the halves,
// ρ̂_t = 1 - (W - mean autocovariance at lag t) / var⁺, summed over Geyer's initial positive pairs
// made monotone, τ at least 1 / log10 S.
[[nodiscard]] double bulkEffectiveSampleSize(const std::vector<std::vector<double>>& chains);

}  // namespace kelvara
