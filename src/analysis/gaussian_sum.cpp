/*
 * Adds weighted Gaussians onto values sampled on a uniform grid. addGaussian evaluates the exact
 * density only at the grid point nearest the centre. It then walks outward in both directions by
 * multiplicative recurrences, up to kReach standard deviations or the grid edge. fixedKernelSum
 * calls it per centre for kernels narrower than 8 steps or grids under 2 points. Otherwise it
 * splits each centre linearly between two grid points and convolves those bins with the kernel
 * sampled once.
 */
#include "analysis/gaussian_sum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvara {
namespace {

constexpr double kReach = 9;  // standard deviations beyond which a Gaussian counts as 0

double normalDensity(double distance, double sigma)
{
    const double z = distance / sigma;
    return std::exp(-0.5 * z * z) / (sigma * std::sqrt(2 * std::numbers::pi));
}

}  // namespace

// Between neighbours the density changes by the factor e^(−(2dΔ + Δ²)/(2σ²)) (d the distance of the
// nearer point from the centre), and that factor itself by e^(−Δ²/σ²) a step.
void addGaussian(std::vector<double>& values, const UniformGrid& grid, double centre, double sigma, double weight)
{
    if (grid.size == 0)
        return;
    // A centre beyond the grid starts from the edge point, while the recurrences still use its
    // true distance.
    const double position = std::clamp(std::round((centre - grid.start) / grid.step), 0.0,
                                       static_cast<double>(grid.size - 1));
    const auto nearest = static_cast<std::size_t>(position);
    const double delta = grid.step;
    const double twoVariance = 2 * sigma * sigma;
    const double stepChange = std::exp(-delta * delta / (sigma * sigma));
    const double reach = kReach * sigma;

    const double nearestDistance = grid.at(nearest) - centre;
    const double nearestValue = weight * normalDensity(nearestDistance, sigma);
    values[nearest] += nearestValue;

    double value = nearestValue;
    // Ratio of the density one step further up: f(d + Δ) / f(d) with d = nearestDistance.
    double factor = std::exp(-(2 * nearestDistance * delta + delta * delta) / twoVariance);
    for (std::size_t index = nearest + 1; index < grid.size && grid.at(index) - centre <= reach; ++index) {
        value *= factor;
        factor *= stepChange;
        values[index] += value;
    }
    value = nearestValue;
    // Going down the distance becomes d − Δ, so the first ratio is e^((2dΔ − Δ²) / (2σ²)).
    factor = std::exp((2 * nearestDistance * delta - delta * delta) / twoVariance);
    // The post-decrement test walks from nearest − 1 down to 0 without the unsigned index
    // wrapping.
    for (std::size_t index = nearest; index-- > 0 && centre - grid.at(index) <= reach;) {
        value *= factor;
        factor *= stepChange;
        values[index] += value;
    }
}

std::vector<double> fixedKernelSum(std::span<const double> centres, const UniformGrid& grid, double bandwidth)
{
    std::vector<double> sums(grid.size, 0.0);
    const double weight = 1.0 / static_cast<double>(centres.size());
    // Narrow kernels, or a grid too small to bin onto, are summed exactly for each centre.
    if (grid.size < 2 || bandwidth < 8 * grid.step) {
        for (double centre : centres)
            addGaussian(sums, grid, centre, bandwidth, weight);
        return sums;
    }
    std::vector<double> bins(grid.size, 0.0);
    for (double centre : centres) {
        // Position 2.3 puts 0.7 of the weight on point 2 and 0.3 on point 3; lower is capped so
        // lower + 1 exists.
        const double position = std::clamp((centre - grid.start) / grid.step, 0.0, static_cast<double>(grid.size - 1));
        const auto lower = std::min(static_cast<std::size_t>(position), grid.size - 2);
        const double upperShare = position - static_cast<double>(lower);
        bins[lower] += weight * (1 - upperShare);
        bins[lower + 1] += weight * upperShare;
    }
    // The kernel is sampled in whole grid steps out to 9 bandwidths, never beyond the grid's
    // length.
    const auto reach = std::min(static_cast<std::size_t>(kReach * bandwidth / grid.step), grid.size - 1);
    std::vector<double> kernel(reach + 1);
    for (std::size_t offset = 0; offset <= reach; ++offset)
        kernel[offset] = normalDensity(grid.step * static_cast<double>(offset), bandwidth);
    for (std::size_t bin = 0; bin < grid.size; ++bin) {
        // Empty bins are skipped, so sparse data costs little.
        if (bins[bin] == 0)
            continue;
        const std::size_t first = bin > reach ? bin - reach : 0;
        const std::size_t last = std::min(bin + reach, grid.size - 1);
        for (std::size_t index = first; index <= last; ++index)
            sums[index] += bins[bin] * kernel[index > bin ? index - bin : bin - index];
    }
    return sums;
}

}  // namespace kelvara
