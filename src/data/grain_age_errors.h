#pragma once

#include <vector>

#include "data/age_equation.h"
#include "data/measured_data.h"

namespace kelvara {

// Single-grain ages (Ma) with their 1σ counting errors.
struct AgesWithErrors {
    std::vector<double> ages;
    std::vector<double> errors;
};

// The grains whose age is defined and that hold at least one spontaneous and one induced track,
// with the age's counting error: the age moves with the log of the track ratio, so
// σt = (1 − e^(−λ t)) / λ · √(1/Ns + 1/Ni) (≈ t · √(1/Ns + 1/Ni) for young ages). The calibration
// (zeta, RhoD) is common to every grain and left out.
[[nodiscard]] AgesWithErrors countingErrors(const MeasuredData& sample, const AgeConstants& constants);

}  // namespace kelvara
