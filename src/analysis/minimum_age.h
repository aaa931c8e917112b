#pragma once

#include <optional>
#include <span>

#include "analysis/age_peak.h"
#include "data/central_age.h"
#include "platform/result.h"

namespace kelvara {

// The minimum age model of Galbraith and Laslett (1993) on the grains' log ratios
//     z_i = ln((Ns + 0.5) / (Ni + 0.5)),   s_i² = 1 / (Ns + 0.5) + 1 / (Ni + 0.5):
// a grain's true log ratio is the youngest group's γ with probability p, else drawn from
// N(μ, σ²) truncated below at γ; z_i is that value plus N(0, s_i²). The 3-parameter model
// (γ, σ, p) has μ = γ, the 4-parameter model frees μ. Grains with fewer than one track are left
// out, as in the binomial mixtures.
enum class MinimumAgeModel { ThreeParameters, FourParameters };

struct MinimumAgeFit {
    MinimumAgeModel model = MinimumAgeModel::ThreeParameters;
    // The youngest group's log ratio on the half-track corrected scale of z, and its share.
    double gamma = 0;
    std::optional<double> gammaSE;
    double proportion = 0;
    std::optional<double> proportionSE;
    // The spread (a log ratio, so a relative spread of the ratios) and the centre of the normal
    // the older grains come from; mu equals gamma in the 3-parameter model.
    double sigma = 0;
    double mu = 0;
    double logLikelihood = 0;
    // -2ℓ + q ln n with q = 3 or 4 parameters: comparable between the two models, not with the
    // binomial mixtures, whose likelihood is of the counts themselves.
    double bic = 0;
    int grains = 0;
};

// Maximum likelihood by the Nelder–Mead search over (γ, ln σ, logit p[, μ]) from several starts
// (γ at low quantiles of z, σ from their spread, p small and large); standard errors from a
// numerical Hessian of ℓ in those coordinates, the proportion's by the delta method. Refused with
// fewer grains with tracks than the model's parameters plus one.
[[nodiscard]] Result<MinimumAgeFit> fitMinimumAgeModel(std::span<const TrackCounts> grains, MinimumAgeModel model);

// The same model on any log estimates z with standard errors s (one per grain), such as log ages
// ln t with s = σ / t (log_ages.h): γ and μ are then on the scale of z.
[[nodiscard]] Result<MinimumAgeFit> fitMinimumAgeModel(std::span<const double> z, std::span<const double> se,
                                                       MinimumAgeModel model);

// The fit as ages: the minimum age as a peak of the fitted proportion, σ as fitted, and for the
// 4-parameter model the age of e^μ in Ma.
struct MinimumAge {
    AgePeak peak;
    double sigma = 0;
    std::optional<double> muAge;
};
[[nodiscard]] Result<MinimumAge> minimumAge(const MinimumAgeFit& fit, const AgeEquation& equation, double LambdaD);

// The fit to log ages as ages: e^γ with the error e^γ SE(γ) (delta method), and e^μ for the
// 4-parameter model.
[[nodiscard]] MinimumAge minimumAgeOfLogAges(const MinimumAgeFit& fit);

}  // namespace kelvara
