/*
 * Samples each grain's density on one shared grid of locations and scales each grain's row so that
 * its peak is one. The code first sets the range and step from the estimates and errors, then
 * fills the densities one grid point at a time, and then normalises each row and adds that row's
 * log maximum to logScale.
 */
#include "analysis/grain_grid.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

GrainGrid makeGrainGrid(const ComponentFamily& family, std::span<const double> estimates,
                        std::span<const double> errors)
{
    // The range runs from the lowest estimate minus six errors to the highest estimate plus six
    // errors, taken over all grains.
    double low = estimates[0] - kGridReach * errors[0];
    double high = estimates[0] + kGridReach * errors[0];
    for (std::size_t i = 1; i < estimates.size(); ++i) {
        low = std::min(low, estimates[i] - kGridReach * errors[i]);
        high = std::max(high, estimates[i] + kGridReach * errors[i]);
    }
    std::vector<double> sorted(errors.begin(), errors.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double smallest = *std::min_element(sorted.begin(), sorted.end());
    GrainGrid grid;
    grid.grains = family.grains();
    grid.origin = low;
    // Example: a median error of 0.3, a smallest error of 0.06 and a range of 12 give min(0.05,
    // 0.02) = 0.02. That beats 12 / 3999 ≈ 0.003, so the step is 0.02 and the grid has 601 points.
    grid.step = std::max(std::min(median / kStepsPerMedianError, smallest / kStepsPerSmallestError), (high - low) / static_cast<double>(kMostGridPoints - 1));
    grid.points = static_cast<std::size_t>(std::ceil((high - low) / grid.step)) + 1;
    grid.rows.resize(grid.grains * grid.points);

    std::vector<double> column(grid.grains);
    // logDensities returns every grain at one location, so the rows are filled one column at a
    // time.
    for (std::size_t g = 0; g < grid.points; ++g) {
        family.logDensities(grid.origin + static_cast<double>(g) * grid.step, column);
        for (std::size_t i = 0; i < grid.grains; ++i)
            grid.rows[i * grid.points + g] = column[i];
    }
    for (std::size_t i = 0; i < grid.grains; ++i) {
        const auto row = std::span<double>(grid.rows).subspan(i * grid.points, grid.points);
        const double largest = *std::max_element(row.begin(), row.end());
        // Subtracting the row's largest log before exp puts the row's peak at one instead of
        // letting far values underflow.
        for (double& value : row)
            value = std::exp(value - largest);
        grid.logScale += largest;
    }
    return grid;
}

}  // namespace kelvara
