/*
 * Builds density estimates of ages on a uniform grid. Both public entry points validate through
 * checkAges and move the ages onto ln(age) when the axis is logarithmic. Each then lays a grid
 * with a margin beyond the outermost values and sums weighted Gaussians from the sum module.
 * kernelDensity uses one bandwidth: the given one, else the diffusion root, else Silverman's rule.
 * It can add an adaptive pass that uses the fixed sum as its pilot. probabilityDensity gives each
 * grain its own error. Both finish through perMa, which maps the grid back to Ma and rescales the
 * density to unit area.
 */
#include "analysis/density.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/diffusion_bandwidth.h"
#include "analysis/gaussian_sum.h"

namespace kelvara {
namespace {

constexpr double kMargin = 3;  // bandwidths (or errors) of grid beyond the outermost ages

LoadError densityError(std::string reason)
{
    // Only the reason is filled in; the other two fields are left empty and 0.
    return LoadError{"", 0, std::move(reason)};
}

std::optional<std::string> checkAges(std::span<const double> ages, const DensityOptions& options)
{
    if (ages.empty())
        return "no ages to estimate a density from";
    // The grid step divides by points − 1, so one point cannot form a grid.
    if (options.points < 2)
        return "a density needs at least 2 points";
    for (double age : ages) {
        if (!std::isfinite(age) || age < 0)
            return "ages must be finite numbers of at least 0 Ma";
        // Zero ages pass on a linear axis but have no logarithm.
        if (options.logScale && age <= 0)
            return "a log age axis needs every age above 0 Ma";
    }
    return std::nullopt;
}

std::vector<double> onAxis(std::span<const double> ages, bool logScale)
{
    std::vector<double> values(ages.begin(), ages.end());
    if (logScale)
        std::transform(values.begin(), values.end(), values.begin(), [](double age) { return std::log(age); });
    return values;
}

UniformGrid gridOver(double lowest, double highest, bool logScale, int points)
{
    // The lower end is clipped at 0 only on a linear axis; on a log axis negative values are ln of
    // ages under 1 Ma. With ends 0 and 10 and 512 points the step is 10 / 511, so the last point
    // lands on highest.
    if (!logScale)
        lowest = std::max(lowest, 0.0);
    return {lowest, (highest - lowest) / (points - 1), static_cast<std::size_t>(points)};
}

// Turns a density on the estimation axis into one per Ma over ages in Ma that integrates to 1 by the
// trapezoid rule (the part cut off below 0 Ma, or beyond the grid, is shared out again).
DensityEstimate perMa(const UniformGrid& grid, std::vector<double> density, bool logScale)
{
    DensityEstimate estimate;
    estimate.logScale = logScale;
    estimate.x.resize(grid.size);
    for (std::size_t index = 0; index < grid.size; ++index) {
        estimate.x[index] = logScale ? std::exp(grid.at(index)) : grid.at(index);
        // A density per ln unit becomes per Ma by the factor d ln a / da = 1 / a.
        if (logScale)
            density[index] /= estimate.x[index];
    }
    double area = 0;
    // The trapezoid rule over the (possibly uneven) Ma spacing. A zero area leaves the density
    // unscaled.
    for (std::size_t index = 1; index < grid.size; ++index)
        area += (estimate.x[index] - estimate.x[index - 1]) * (density[index] + density[index - 1]) / 2;
    if (area > 0)
        for (double& value : density)
            value /= area;
    estimate.density = std::move(density);
    return estimate;
}

double interpolate(const std::vector<double>& values, const UniformGrid& grid, double at)
{
    // Positions outside the grid clamp to its ends. lower is capped at size − 2 so that lower + 1
    // exists; checkAges guarantees at least 2 points. Position 3.25 gives 0.75 v₃ + 0.25 v₄.
    const double position = std::clamp((at - grid.start) / grid.step, 0.0, static_cast<double>(grid.size - 1));
    const auto lower = std::min(static_cast<std::size_t>(position), grid.size - 2);
    const double share = position - static_cast<double>(lower);
    return values[lower] * (1 - share) + values[lower + 1] * share;
}

// Abramson's law: h_i = h √(g / f̃(x_i)) with f̃ the fixed-bandwidth pilot and g its geometric mean
// over the values.
std::vector<double> adaptiveKernelSum(std::span<const double> values, const UniformGrid& grid, double bandwidth,
                                      const std::vector<double>& pilot)
{
    std::vector<double> atValues(values.size());
    double logSum = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        // The floor keeps the logarithm and the ratio below finite where the pilot is 0.
        atValues[index] = std::max(interpolate(pilot, grid, values[index]), 1e-300);
        logSum += std::log(atValues[index]);
    }
    // Averaging logarithms avoids the overflow or underflow of multiplying many densities.
    const double geometricMean = std::exp(logSum / static_cast<double>(values.size()));
    std::vector<double> sums(grid.size, 0.0);
    const double weight = 1.0 / static_cast<double>(values.size());
    for (std::size_t index = 0; index < values.size(); ++index)
        addGaussian(sums, grid, values[index], bandwidth * std::sqrt(geometricMean / atValues[index]), weight);
    return sums;
}

}  // namespace

double silvermanBandwidth(std::span<const double> values)
{
    const auto n = static_cast<double>(values.size());
    if (values.size() < 2)
        return 0;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    const double deviation = std::sqrt(squares / (n - 1));
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    const auto quantile = [&](double p) {
        const double position = p * (n - 1);
        // Linear interpolation between order statistics at p (n − 1): for n = 5 and p = 0.25 the
        // position is 1, so sorted[1]. upper is capped for the last element.
        const auto lower = static_cast<std::size_t>(position);
        const std::size_t upper = std::min(lower + 1, sorted.size() - 1);
        return sorted[lower] + (position - static_cast<double>(lower)) * (sorted[upper] - sorted[lower]);
    };
    const double spread = (quantile(0.75) - quantile(0.25)) / 1.34;
    // If either spread is 0 the other one is used, and both 0 give 0. Deviation 2 and IQR / 1.34 =
    // 1.5 choose 1.5.
    const double chosen = spread > 0 && deviation > 0 ? std::min(deviation, spread) : std::max(deviation, spread);
    // For n = 32, n^(−0.2) = 0.5, so the bandwidth is 0.45 × the chosen spread.
    return 0.9 * chosen * std::pow(n, -0.2);
}

Result<DensityEstimate> kernelDensity(std::span<const double> ages, const DensityOptions& options)
{
    if (const auto reason = checkAges(ages, options))
        return densityError(*reason);
    // The negated test also rejects NaN.
    if (options.bandwidth && !(*options.bandwidth > 0 && std::isfinite(*options.bandwidth)))
        return densityError("the bandwidth must be a positive number");
    const std::vector<double> values = onAxis(ages, options.logScale);

    double bandwidth = 0;
    BandwidthMethod method = BandwidthMethod::Given;
    // Priority is given, then diffusion, then Silverman, and method records which one supplied the
    // value.
    if (options.bandwidth) {
        bandwidth = *options.bandwidth;
    } else if (const auto diffusion = diffusionBandwidth(values)) {
        bandwidth = *diffusion;
        method = BandwidthMethod::Botev;
    } else {
        bandwidth = silvermanBandwidth(values);
        method = BandwidthMethod::Silverman;
    }
    // Silverman returns 0 for identical values, which ends here.
    if (!(bandwidth > 0))
        return densityError("the ages do not spread: give a bandwidth");

    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const UniformGrid grid = gridOver(*lowest - kMargin * bandwidth, *highest + kMargin * bandwidth,
                                      options.logScale, options.points);
    // The adaptive pass reuses this fixed-bandwidth sum as its pilot on the same grid.
    std::vector<double> density = fixedKernelSum(values, grid, bandwidth);
    if (options.adaptive)
        density = adaptiveKernelSum(values, grid, bandwidth, density);
    DensityEstimate estimate = perMa(grid, std::move(density), options.logScale);
    estimate.bandwidth = bandwidth;
    estimate.method = method;
    return estimate;
}

Result<DensityEstimate> probabilityDensity(std::span<const double> ages, std::span<const double> errors,
                                           const DensityOptions& options)
{
    if (const auto reason = checkAges(ages, options))
        return densityError(*reason);
    if (errors.size() != ages.size())
        return densityError("every age needs its error");
    for (double error : errors)
        if (!(error > 0 && std::isfinite(error)))
            return densityError("errors must be positive numbers");

    const std::vector<double> values = onAxis(ages, options.logScale);
    std::vector<double> sigmas(errors.begin(), errors.end());
    // On ln(age) the error becomes the relative error σ / age.
    if (options.logScale)
        for (std::size_t index = 0; index < sigmas.size(); ++index)
            sigmas[index] /= ages[index];
    double lowest = values.front();
    double highest = values.front();
    // The grid spans each grain ± 3 of its own errors, so one imprecise grain can widen it.
    for (std::size_t index = 0; index < values.size(); ++index) {
        lowest = std::min(lowest, values[index] - kMargin * sigmas[index]);
        highest = std::max(highest, values[index] + kMargin * sigmas[index]);
    }
    const UniformGrid grid = gridOver(lowest, highest, options.logScale, options.points);
    std::vector<double> density(grid.size, 0.0);
    for (std::size_t index = 0; index < values.size(); ++index)
        addGaussian(density, grid, values[index], sigmas[index], 1.0 / static_cast<double>(values.size()));
    DensityEstimate estimate = perMa(grid, std::move(density), options.logScale);
    // No shared bandwidth; estimate.bandwidth stays 0.
    estimate.method = BandwidthMethod::None;
    return estimate;
}

}  // namespace kelvara
