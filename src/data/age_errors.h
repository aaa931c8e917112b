#pragma once

#include <optional>
#include <span>

#include "data/age_equation.h"
#include "data/central_age.h"

namespace kelvara {

// The 1σ error in Ma of an age t (Ma) whose count ratio r has the relative error given. With
// t = ln(1 + F r) / λ, r dt/dr = (1 - e^(-λt)) / λ whatever the calibration factor F, so the
// error follows from the age and the decay constant LambdaD (per year) alone.
[[nodiscard]] double ageError(double age, double relativeRatioError, double LambdaD);

// The 1σ error of a single-grain age from the Poisson errors of its counts,
// √(1/Ns + 1/Ni) relative on Ns/Ni. A grain with Ns = 0 (stored as 1e-7, age near 0) takes the
// error of the ratio (Ns + 0.5) / (Ni + 0.5) with √(1/(Ns + 0.5) + 1/(Ni + 0.5)), the usual
// half-track correction, so that its age of about 0 carries the spread one track would make.
// Absent for a grain without an age (Ni = 0 has none), and where the corrected age is not defined.
[[nodiscard]] std::optional<double> singleGrainAgeError(const TrackCounts& grain, const std::optional<double>& age,
                                                        const AgeEquation& equation, double LambdaD);

// The pooled age: the age of ΣNs / ΣNi over the grains, with the Poisson error
// √(1/ΣNs + 1/ΣNi) relative on the ratio (the half-track correction when ΣNs is 0).
struct PooledAge {
    double t = 0;
    double se = 0;
    // The error with the zeta's and RhoD's added (calibration_error.h); absent where they are unknown.
    std::optional<double> seWithCalibration;
};

// Absent without an induced track, or where the age equation gives no age.
[[nodiscard]] std::optional<PooledAge> pooledAge(std::span<const TrackCounts> grains, const AgeEquation& equation,
                                                 double LambdaD);

}  // namespace kelvara
