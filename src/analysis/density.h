#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/result.h"

namespace kelvara {

enum class BandwidthMethod {
    Botev,      // the diffusion estimator's plug-in bandwidth
    Silverman,  // the rule of thumb, where the diffusion equation has no root
    Given,      // chosen by the user
    None,       // a probability density plot: each grain keeps its own error
};

struct DensityOptions {
    // Estimate on ln(age); the bandwidth is then in natural-log units.
    bool logScale = false;
    // Abramson's square-root law: each grain's bandwidth scales with 1/√(pilot density there).
    bool adaptive = false;
    std::optional<double> bandwidth;
    int points = 512;
};

// A density of ages: x in Ma (log-spaced on a log axis), density per Ma, integrating to 1 over x.
struct DensityEstimate {
    double bandwidth = 0;
    BandwidthMethod method = BandwidthMethod::None;
    bool logScale = false;
    std::vector<double> x;
    std::vector<double> density;
};

// Silverman's rule 0.9 min(s, IQR / 1.34) n^(−1/5) (the other spread where one is 0); 0 when all
// values are equal.
[[nodiscard]] double silvermanBandwidth(std::span<const double> values);

// A Gaussian kernel density estimate over the ages ± 3 bandwidths (not below 0 Ma on a linear axis).
[[nodiscard]] Result<DensityEstimate> kernelDensity(std::span<const double> ages, const DensityOptions& options);

// The probability density plot: the mean of the grains' Gaussians, each with its own 1σ error (on
// ln(age) with the relative error on a log axis), over the ages ± 3 errors.
[[nodiscard]] Result<DensityEstimate> probabilityDensity(std::span<const double> ages,
                                                         std::span<const double> errors,
                                                         const DensityOptions& options);

}  // namespace kelvara
