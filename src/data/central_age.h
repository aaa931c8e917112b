#pragma once

#include <optional>
#include <span>
#include <vector>

#include "data/age_equation.h"
#include "data/measured_data.h"

namespace kelvara {

// The track counts of one grain as the sample stores them: a zero-track grain holds Ns = 1e-7.
struct TrackCounts {
    double ns;
    double ni;
};

// The grains 1..Ngrain that carry at least one track. A grain without any track says nothing
// about the ratio of the sample and is left out; zero-track grains (Ns stored as 1e-7) and
// grains with Ni = 0 stay in, as the binomial model of the counts takes them.
[[nodiscard]] std::vector<TrackCounts> countedGrains(const MeasuredData& sample);

// The dispersion iteration runs until σ changes by less than the tolerance, or this many passes.
inline constexpr int kMaxCentralPasses = 1000;
inline constexpr double kCentralTolerance = 1e-9;

// Galbraith's random-effects estimate for the share θ = Ns / (Ns + Ni) of the grains: the central
// value η with its standard error, and the dispersion σ (relative spread of the grains' true
// ratios, a fraction). The iteration starts from σ = 0.6 and the pooled η and repeats, with
// m = Ns + Ni and y = Ns / m per grain,
//     w = m / (η(1 - η) + σ² η² (1 - η)² (m - 1)),   σ ← σ √(Σw²(y - η)² / Σw),   η ← Σwy / Σw,
// the same update as the 20-pass dispersion of the statistics panel, run here to convergence.
// Standard errors (at the final η and σ): se(η) = 1 / √Σw and, with W = w η²(1 - η)² the weight
// of a grain on the log-ratio scale, se(σ) = 1 / (σ √(2 ΣW²)); the latter only for a dispersion
// above kNoDispersion, where the sample shows extra-Poissonian spread at all.
struct CentralEstimate {
    double eta = 0;
    double etaSE = 0;
    double dispersion = 0;
    std::optional<double> dispersionSE;
    // Passes run; converged is false when the last pass still changed σ by the tolerance or more.
    int iterations = 0;
    bool converged = false;
};

// Below this the dispersion counts as none: the counts spread no more than Poisson statistics.
inline constexpr double kNoDispersion = 1e-6;

// Absent without grains or without an induced track among them (the ratio has no bound), or
// when the result is not finite.
[[nodiscard]] std::optional<CentralEstimate> estimateCentralValue(std::span<const TrackCounts> grains,
                                                                  int maxPasses = kMaxCentralPasses,
                                                                  double tolerance = kCentralTolerance);

// A 95 % interval for the dispersion σ (fractions, like σ itself).
struct DispersionInterval {
    double low = 0;
    double high = 0;

    bool operator==(const DispersionInterval&) const = default;
};

// The central age of a sample in Ma with its 1σ error, the dispersion with its error and its
// profile-likelihood 95 % interval (fractions), and how the iteration ended. `se` comes from the
// track counts alone: the zeta and dosimeter calibration are common to every grain, and
// seWithCalibration adds them (absent where they are unknown).
struct CentralAge {
    // The central share η of the estimate; its log-ratio ln(η / (1 - η)) centres the radial plot.
    double eta = 0;
    double t = 0;
    double se = 0;
    double disp = 0;
    std::optional<double> dispSE;
    std::optional<DispersionInterval> dispCI95;
    int iterations = 0;
    bool converged = false;
    std::optional<double> seWithCalibration;
};

// The age of the central ratio η / (1 - η) with the sample's age equation; absent where the
// estimate or the age is.
[[nodiscard]] std::optional<CentralAge> centralAge(std::span<const TrackCounts> grains, const AgeEquation& equation,
                                                   double LambdaD);

}  // namespace kelvara
