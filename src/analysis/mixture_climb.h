#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvara {

// The most components a fit takes, and the range the automatic choice tries.
inline constexpr int kMostMixtureComponents = 5;

// What the mixture fits share: a sample of grains whose component densities f_i(β) depend on one
// location β per component (a log ratio for track counts, a log age for ages with errors). The
// climb below needs only these densities and their slopes in β.
class ComponentFamily {
public:
    virtual ~ComponentFamily() = default;
    [[nodiscard]] virtual std::size_t grains() const = 0;
    // ln f_i(β) of every grain, normalising constants included (ℓ is reported).
    virtual void logDensities(double location, std::span<double> out) const = 0;
    // ∂ ln f_i / ∂β and ∂² ln f_i / ∂β² of every grain.
    virtual void slopes(double location, std::span<double> first, std::span<double> second) const = 0;
    // EM's update: the β that maximises Σ_i w_i ln f_i(β); absent when the weights say nothing.
    [[nodiscard]] virtual std::optional<double> weightedLocation(std::span<const double> weights) const = 0;
    // β kept where the densities stay finite.
    [[nodiscard]] virtual double bounded(double location) const { return location; }
    // Each grain's own estimate of β, sorted: where the starts are taken from.
    [[nodiscard]] virtual const std::vector<double>& sortedEstimates() const = 0;
};

// A maximum of ℓ = Σ_i ln Σ_j p_j f_i(β_j), with standard errors from the inverse observed
// information in (β_j, mixing logits); the errors are absent where it is singular (two components
// that coincide, or one without grains).
struct MixtureMaximum {
    std::vector<double> location;
    std::vector<double> proportion;
    double logLikelihood = 0;
    std::vector<std::optional<double>> locationSE;
    std::vector<std::optional<double>> proportionSE;
};

// The maxima of 1 to `most` components (most at least 1, at most the number of grains), maxima[k - 1]
// of k: a few EM passes from three starts spread over the quantiles of the grains' estimates and
// from each split of one component of the maximum of k - 1 (a split starts next to that maximum,
// so ℓ does not fall as k grows), then Newton's method with the analytic Hessian (damped where it
// is singular: more components than the data hold), the best start kept.
[[nodiscard]] std::vector<MixtureMaximum> climbMixtures(const ComponentFamily& family, std::size_t most);

// -2ℓ + (2k - 1) ln n: k locations and k - 1 free proportions.
[[nodiscard]] double mixtureBic(double logLikelihood, std::size_t components, std::size_t grains);

// Why k components cannot be fitted to n grains (k outside 1..kMostMixtureComponents, or above n;
// `grainsNoun` names the grains in the message), or nothing.
[[nodiscard]] std::optional<std::string> componentCountProblem(int components, std::size_t grains,
                                                               const std::string& grainsNoun);

// The index of the fit of lowest BIC, the first of equals.
template <typename Fit>
[[nodiscard]] std::size_t lowestBic(const std::vector<Fit>& fits)
{
    std::size_t chosen = 0;
    for (std::size_t k = 1; k < fits.size(); ++k)
        if (fits[k].bic < fits[chosen].bic)
            chosen = k;
    return chosen;
}

}  // namespace kelvara
