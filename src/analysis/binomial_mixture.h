#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/age_peak.h"
#include "analysis/mixture_climb.h"
#include "data/central_age.h"
#include "platform/result.h"

namespace kelvara {

// Binomial mixtures of the track counts (Galbraith and Green 1990): grain i with m = Ns + Ni
// tracks belongs to component j with probability p_j, and then Ns ~ Binomial(m, θ_j), θ_j the
// share Ns / (Ns + Ni) of that component. The log-likelihood, binomial coefficients included, is
//     ℓ = Σ_i ln Σ_j p_j C(m_i, Ns_i) θ_j^Ns_i (1 - θ_j)^Ni_i.
// Grains with fewer than one track (Ns + Ni = 0; a zero-track grain stores Ns = 1e-7) say nothing
// and are left out; n below counts the others.

struct MixtureComponent {
    // The component's share θ and its log ratio β = ln(θ / (1 - θ)) = ln(Ns / Ni).
    double theta = 0;
    double logRatio = 0;
    double proportion = 0;
    // From the inverse observed information in (β_j, mixing logits); absent where it is singular
    // (two components that coincide, or one without grains).
    std::optional<double> logRatioSE;
    std::optional<double> proportionSE;
};

struct BinomialMixture {
    // By increasing θ, that is by increasing age.
    std::vector<MixtureComponent> components;
    double logLikelihood = 0;
    // -2ℓ + (2k - 1) ln n.
    double bic = 0;
    int grains = 0;
};

// The maximum-likelihood mixture of k components: a few EM passes from three starts spread over
// the quantiles of the grains' log ratios and from each split of one component of the fit of
// k - 1 (so the fits of 1..k - 1 are made first; a split starts next to the maximum of k - 1,
// so ℓ does not fall as k grows beyond the split's tiny loss), then Newton's
// method on (β_j, mixing logits) with the analytic Hessian (damped where it is singular: more
// components than the data hold) to the maximum, the best start kept. Refused without a grain
// with tracks, without an induced track, for k outside 1..kMostMixtureComponents, or for more
// components than grains.
[[nodiscard]] Result<BinomialMixture> fitBinomialMixture(std::span<const TrackCounts> grains, int components);

// The fits of every k from 1 to kMostMixtureComponents (at most the number of grains), fits[k - 1]
// of k components, and the one of lowest BIC.
struct MixtureChoice {
    std::vector<BinomialMixture> fits;
    std::size_t chosen = 0;

    [[nodiscard]] const BinomialMixture& best() const { return fits[chosen]; }
};
[[nodiscard]] Result<MixtureChoice> chooseBinomialMixture(std::span<const TrackCounts> grains);

// The components as ages in Ma with the sample's age equation, youngest first; refused where a
// component has no age (θ = 1: no induced track).
[[nodiscard]] Result<std::vector<AgePeak>> mixturePeaks(const BinomialMixture& mixture, const AgeEquation& equation,
                                                        double LambdaD);

}  // namespace kelvara
