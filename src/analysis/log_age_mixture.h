#pragma once

#include <vector>

#include "analysis/age_peak.h"
#include "data/log_ages.h"
#include "analysis/mixture_climb.h"
#include "platform/result.h"

namespace kelvara {

// Normal mixtures of single-grain ages with known errors (Galbraith and Green 1990; Galbraith
// 2005): on the log scale z_i = ln t_i with s_i = σ_i / t_i, grain i belongs to component j
// with probability p_j and then z_i ~ N(μ_j, s_i²), so that
//     ℓ = Σ_i ln Σ_j p_j N(z_i; μ_j, s_i²).
// Fitted as the binomial mixtures are (mixture_climb.h), k components from 1 to
// kMostMixtureComponents.
struct LogAgeMixture {
    // Ages e^μ_j in Ma, youngest first; each age's error by the delta method, e^μ_j SE(μ_j).
    std::vector<AgePeak> peaks;
    double logLikelihood = 0;
    // -2ℓ + (2k - 1) ln n.
    double bic = 0;
    int grains = 0;
};

// The maximum-likelihood mixture of k components; refused for k outside 1..kMostMixtureComponents
// or more components than ages.
[[nodiscard]] Result<LogAgeMixture> fitLogAgeMixture(const LogAges& ages, int components);

// The fits of every k from 1 to kMostMixtureComponents (at most the number of ages), fits[k - 1]
// of k components, and the one of lowest BIC.
struct LogAgeMixtureChoice {
    std::vector<LogAgeMixture> fits;
    std::size_t chosen = 0;

    [[nodiscard]] const LogAgeMixture& best() const { return fits[chosen]; }
};
[[nodiscard]] Result<LogAgeMixtureChoice> chooseLogAgeMixture(const LogAges& ages);

}  // namespace kelvara
