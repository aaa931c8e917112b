#pragma once

#include <functional>
#include <span>

#include "analysis/information_matrix.h"

namespace kelvara {

// The covariance of the normal approximation of a density at its mode, (-H)⁻¹ of the Hessian H of
// the log density by central differences with steps `steps`: where a chain of Metropolis steps
// starts and proposes before it has draws of its own. Where H cannot be had or -H is not positive
// definite (a mode on a limit, a flat direction) each coordinate is taken alone, its variance
// 1 / -∂²/∂x² or, where that is not positive either, (10 × step)²; no variance exceeds
// (100 × step)².
[[nodiscard]] SquareMatrix modeCovariance(const std::function<double(std::span<const double>)>& logDensity,
                                          std::span<const double> mode, std::span<const double> steps);

}  // namespace kelvara
