/*
 * Estimates a covariance at a mode of a log density as the inverse of its negated numerical
 * Hessian, and falls back to a diagonal matrix when that inverse is not finite, not positive
 * definite, or too wide.
 */
#include "analysis/mode_covariance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvara {
namespace {

// Limits in units of each coordinate's step: a variance may be at most (100 step)², and a
// coordinate without positive curvature gets (10 step)².
constexpr double kFallbackSteps = 10;
constexpr double kMostSteps = 100;

}  // namespace

SquareMatrix modeCovariance(const std::function<double(std::span<const double>)>& logDensity,
                            std::span<const double> mode, std::span<const double> steps)
{
    const int d = static_cast<int>(mode.size());
    const auto index = [](int k) { return static_cast<std::size_t>(k); };
    SquareMatrix negativeHessian = centralHessian(logDensity, mode, steps);
    for (double& value : negativeHessian.values)
        value = -value;
    const bool finite = std::all_of(negativeHessian.values.begin(), negativeHessian.values.end(),
                                    [](double value) { return std::isfinite(value); });
    if (finite)
        if (auto covariance = invertPositiveDefinite(negativeHessian)) {
            bool bounded = true;
            for (int i = 0; i < d; ++i)
                bounded = bounded && covariance->at(i, i) <= std::pow(kMostSteps * steps[index(i)], 2);
            // One variance above its cap rejects the whole inverse. For example, step 0.01 gives a
            // cap of 1.
            if (bounded)
                return *covariance;
        }
    SquareMatrix diagonal(d);
    for (int i = 0; i < d; ++i) {
        const double curvature = negativeHessian.at(i, i);
        const double most = std::pow(kMostSteps * steps[index(i)], 2);
        // With step 0.01, a curvature of 400 gives 1/400 = 0.0025, which is under the cap of 1. A
        // curvature of 0 or NaN gives (0.1)² = 0.01.
        diagonal.at(i, i) = std::isfinite(curvature) && curvature > 0 ? std::min(most, 1 / curvature)
                                                                      : std::pow(kFallbackSteps * steps[index(i)], 2);
    }
    return diagonal;
}

}  // namespace kelvara
