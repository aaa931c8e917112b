#include "analysis/mode_covariance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvara {
namespace {

constexpr double kFallbackSteps = 10;
constexpr double kMostSteps = 100;

// The log density at the mode moved by a steps along i and b steps along j.
class Probe {
public:
    Probe(const std::function<double(std::span<const double>)>& logDensity, std::span<const double> mode,
          std::span<const double> steps)
        : m_logDensity(logDensity), m_point(mode.begin(), mode.end()), m_mode(mode), m_steps(steps)
    {
    }

    double at(std::size_t i, int a, std::size_t j, int b)
    {
        m_point[i] += a * m_steps[i];
        m_point[j] += b * m_steps[j];
        const double value = m_logDensity(m_point);
        m_point[i] = m_mode[i];
        m_point[j] = m_mode[j];
        return value;
    }

private:
    const std::function<double(std::span<const double>)>& m_logDensity;
    std::vector<double> m_point;
    std::span<const double> m_mode;
    std::span<const double> m_steps;
};

}  // namespace

SquareMatrix modeCovariance(const std::function<double(std::span<const double>)>& logDensity,
                            std::span<const double> mode, std::span<const double> steps)
{
    const int d = static_cast<int>(mode.size());
    const auto index = [](int k) { return static_cast<std::size_t>(k); };
    Probe probe(logDensity, mode, steps);
    const double centre = logDensity(mode);
    SquareMatrix negativeHessian(d);
    for (int i = 0; i < d; ++i) {
        const double h = steps[index(i)];
        negativeHessian.at(i, i) = -(probe.at(index(i), 1, index(i), 0) - 2 * centre + probe.at(index(i), -1, index(i), 0)) / (h * h);
        for (int j = 0; j < i; ++j) {
            const double mixed = probe.at(index(i), 1, index(j), 1) - probe.at(index(i), 1, index(j), -1)
                - probe.at(index(i), -1, index(j), 1) + probe.at(index(i), -1, index(j), -1);
            negativeHessian.at(i, j) = negativeHessian.at(j, i) = -mixed / (4 * h * steps[index(j)]);
        }
    }
    const bool finite = std::all_of(negativeHessian.values.begin(), negativeHessian.values.end(),
                                    [](double value) { return std::isfinite(value); });
    if (finite)
        if (auto covariance = invertPositiveDefinite(negativeHessian)) {
            bool bounded = true;
            for (int i = 0; i < d; ++i)
                bounded = bounded && covariance->at(i, i) <= std::pow(kMostSteps * steps[index(i)], 2);
            if (bounded)
                return *covariance;
        }
    SquareMatrix diagonal(d);
    for (int i = 0; i < d; ++i) {
        const double curvature = negativeHessian.at(i, i);
        const double most = std::pow(kMostSteps * steps[index(i)], 2);
        diagonal.at(i, i) = std::isfinite(curvature) && curvature > 0 ? std::min(most, 1 / curvature)
                                                                      : std::pow(kFallbackSteps * steps[index(i)], 2);
    }
    return diagonal;
}

}  // namespace kelvara
