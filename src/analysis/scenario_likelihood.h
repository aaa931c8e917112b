#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "analysis/age_scale.h"
#include "analysis/grain_grid.h"
#include "analysis/sample_peaks.h"
#include "platform/result.h"

namespace kelvara {

// The fewest grains (with tracks, or with an age and its error) a scenario is fitted to.
inline constexpr std::size_t kFewestFitGrains = 10;

// The likelihood of a measured sample under a scenario: its model ages t_1..t_K (the synthetic
// ages, each of weight 1/K) and the dispersion σ. Each grain's location b on the age scale
// (log ratio or log age) is b(t_k) + σ z with t_k drawn from the model ages and z standard
// normal, so
//     L_i = (1/K) Σ_k ∫ f_i(b) φ((b - b(t_k)) / σ) / σ db,
// f_i the grain's binomial probability of Ns given Ns + Ni (binomial coefficient included) or
// its normal density of the log age with variance (se_i / t_i)². The integral runs on the
// grain grid: each b(t_k) is shared between its four nearest grid points by the weights of cubic
// interpolation (so that Σ_g f(b_g) w_g is f read by a cubic through four points, off by
// O(step⁴)), the shares are spread by the Gaussian of σ sampled on the grid (reach 4.5 σ, summing
// to 1), and L_i is the sum over the grid of f_i times that mixing mass. A grain left below 1e-6
// of its largest density is read with linear shares instead, which are never negative.
// ℓ = Σ_i ln L_i.
// An object holds work space: one per thread; copies share the grid.
class ScenarioLikelihood {
public:
    // Refused with fewer than kFewestFitGrains grains, without an induced track or without a
    // calibration.
    [[nodiscard]] static Result<ScenarioLikelihood> make(const PeakData& data);

    [[nodiscard]] double logLikelihood(std::span<const double> modelAges, double sigma) const;

    [[nodiscard]] std::size_t grains() const { return m_grid->grains; }
    [[nodiscard]] const AgeScale& scale() const { return m_scale; }

private:
    ScenarioLikelihood(std::shared_ptr<const GrainGrid> grid, AgeScale scale);

    enum class Sharing { Linear, Cubic };
    // The model's mixing mass on the grid (into `mixing`) and the first and last point it reaches;
    // first > last when it reaches none.
    std::pair<std::size_t, std::size_t> spread(std::span<const double> modelAges, std::size_t reach,
                                               double kernelSum, Sharing sharing, std::vector<double>& mixing) const;

    std::shared_ptr<const GrainGrid> m_grid;
    AgeScale m_scale;
    mutable std::vector<double> m_kernel;
    mutable std::vector<double> m_deposit;
    mutable std::vector<double> m_mixing;
    mutable std::vector<double> m_linearMixing;
};

}  // namespace kelvara
