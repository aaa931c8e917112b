/*
 * Chooses a Gaussian kernel bandwidth by the binned diffusion plug-in rule. The values are binned
 * over a widened range, and the cosine coefficients of the bins feed FixedPoint. FixedPoint
 * precomputes weights once and then evaluates t − γ(t) for any t. diffusionBandwidth searches an
 * interval of t, doubling it until the function changes sign or 0.1 is reached, then bracketedRoot
 * finds the root. The root is mapped back to data units.
 */
#include "analysis/diffusion_bandwidth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/fourier.h"

namespace kelvara {
namespace {

// cosineTransform needs a power-of-two length.
constexpr std::size_t kBins = 1024;
constexpr int kDeepestDerivative = 7;

// The fixed-point function of the plug-in rule: ξγ^[l](t) with l = 7 derivatives, minus t. Each
// squared norm ‖f^(s)‖² at time t is 2π^(2s) Σ_k k^(2s) (a_k / 2)² e^(−k²π²t).
class FixedPoint {
public:
    // m_weights[s][k] = (a_k / 2)² k^(2s) for s from 1 to 7, built by multiplying by k² per order.
    // For k = 3 that is 9 (a/2)², then 81 (a/2)². Index 0 of each vector and all of m_weights[0]
    // stay 0.
    FixedPoint(const std::vector<double>& coefficients, double distinctValues)
        : m_distinctValues(distinctValues)
    {
        for (std::vector<double>& weights : m_weights)
            weights.resize(coefficients.size());
        for (std::size_t k = 1; k < coefficients.size(); ++k) {
            const double kSquared = static_cast<double>(k * k);
            const double half = coefficients[k] / 2;
            double weight = half * half * kSquared;
            for (std::size_t s = 1; s <= kDeepestDerivative; ++s, weight *= kSquared)
                m_weights[s][k] = weight;
        }
    }

    [[nodiscard]] double operator()(double t) const
    {
        // Starts from the order-7 norm at t, then each lower order s from 6 down to 2 is evaluated
        // at a time derived from the norm just computed.
        double norm = squaredNorm(kDeepestDerivative, t);
        for (int s = kDeepestDerivative - 1; s >= 2; --s) {
            double oddProduct = 1;
            // (2s − 1)!!: for s = 2 the product is 1 · 3 = 3.
            for (int factor = 1; factor <= 2 * s - 1; factor += 2)
                oddProduct *= factor;
            const double k0 = oddProduct / std::sqrt(2 * std::numbers::pi);
            const double constant = (1 + std::pow(0.5, s + 0.5)) / 3;
            const double time = std::pow(2 * constant * k0 / m_distinctValues / norm, 2.0 / (3 + 2 * s));
            norm = squaredNorm(s, time);
        }
        // A root is where t equals γ(t).
        return t - std::pow(2 * m_distinctValues * std::sqrt(std::numbers::pi) * norm, -0.4);
    }

private:
    // e^(−k²π²t) by products (e^(−π²t))^(k²), stopped where it underflows.
    [[nodiscard]] double squaredNorm(int s, double t) const
    {
        const std::vector<double>& weights = m_weights[static_cast<std::size_t>(s)];
        const double base = std::exp(-std::numbers::pi * std::numbers::pi * t);
        const double baseSquared = base * base;
        double factor = base;
        // factor is base^(k²) and step is base^(2k+1), since (k + 1)² − k² = 2k + 1. For k = 1,
        // factor = base, then base⁴, base⁹, and so on.
        double step = base;
        double sum = 0;
        for (std::size_t k = 1; k < weights.size() && factor > 1e-300; ++k) {
            sum += weights[k] * factor;
            step *= baseSquared;
            factor *= step;
        }
        return 2 * std::pow(std::numbers::pi, 2 * s) * sum;
    }

    double m_distinctValues;
    std::array<std::vector<double>, kDeepestDerivative + 1> m_weights;
};

// A root of f in [low, high], where f(low) < 0 < f(high), by regula falsi with the Illinois step;
// f(t) = t − γ(t) with γ changing slowly, so a handful of steps reach 1e-12 relative.
template <class Function>
double bracketedRoot(const Function& f, double low, double high, double lowValue, double highValue)
{
    // side records which end moved last. When the same end moves twice, the stale end's value is
    // halved (the Illinois step) so that both ends keep closing in.
    int side = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double point = (low * highValue - high * lowValue) / (highValue - lowValue);
        const double value = f(point);
        // Stops on a residual below 1e-12 of the point or on an interval below 1e-14 of its upper
        // end.
        if (std::abs(value) <= 1e-12 * point || high - low <= 1e-14 * high)
            return point;
        if (value < 0) {
            low = point;
            lowValue = value;
            if (side == -1)
                highValue /= 2;
            side = -1;
        } else {
            high = point;
            highValue = value;
            if (side == 1)
                lowValue /= 2;
            side = 1;
        }
    }
    // After 100 steps the midpoint is returned.
    return (low + high) / 2;
}

}  // namespace

std::optional<double> diffusionBandwidth(std::span<const double> values)
{
    if (values.size() < 2)
        return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double spread = *highest - *lowest;
    if (!(spread > 0) || !std::isfinite(spread))
        return std::nullopt;
    // Values in [10, 20] give start 5 and range 20, binned over [5, 25] with width 20 / 1023.
    const double start = *lowest - spread / 2;
    const double range = 2 * spread;

    std::vector<double> bins(kBins, 0.0);
    const double width = range / static_cast<double>(kBins - 1);
    for (double value : values) {
        // Rounds to the nearest bin. value − start is at least spread / 2, so the index is never
        // negative, and min guards the top bin. Each value adds 1 / N, so the bins sum to 1.
        const auto bin = static_cast<std::size_t>(std::lround((value - start) / width));
        bins[std::min(bin, kBins - 1)] += 1.0 / static_cast<double>(values.size());
    }
    // The fixed-point equation uses the count of distinct values, so repeated values are not
    // counted twice.
    std::vector<double> distinct(values.begin(), values.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const FixedPoint fixedPoint(cosineTransform(bins), static_cast<double>(distinct.size()));

    // The search interval grows from one suited to the sample size up to t = 0.1.
    const double clamped = std::clamp(static_cast<double>(distinct.size()), 50.0, 1050.0);
    const double zeroValue = fixedPoint(0);
    // 50 or fewer distinct values start at 1e-12, and 550 start at about 0.005. The limit then
    // doubles, capped at 0.1, which is tried once before giving up.
    for (double limit = 1e-12 + 0.01 * (clamped - 50) / 1000;; limit = std::min(2 * limit, 0.1)) {
        const double limitValue = fixedPoint(limit);
        // Only a sign change from f(0) < 0 to f(limit) > 0 brackets a root.
        if (zeroValue < 0 && limitValue > 0)
            return std::sqrt(bracketedRoot(fixedPoint, 0.0, limit, zeroValue, limitValue)) * range;
        if (limit >= 0.1)
            return std::nullopt;
    }
}

}  // namespace kelvara
