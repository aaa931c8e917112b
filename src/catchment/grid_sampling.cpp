/*
 * Samples a float raster held row by row at fractional cell positions. cellValueAt reads the cell
 * holding a position after a bounds check. bilinearAt uses it first as a gate, so a position
 * outside the grid or on a NODATA cell gives NaN before any blending of the four surrounding cell
 * centres.
 */
#include "catchment/grid_sampling.h"

#include <algorithm>
#include <cmath>

namespace kelvara {
namespace {

// Compares the fractional position itself, so -0.3 is outside even though truncation toward zero
// would turn it into column 0.
bool insideGrid(const RasterGrid& grid, GridPoint position)
{
    return position.x >= 0 && position.y >= 0 && position.x < grid.columns && position.y < grid.rows;
}

}  // namespace

float bilinearAt(std::span<const float> values, const RasterGrid& grid, GridPoint position)
{
    if (std::isnan(cellValueAt(values, grid, position)))
        return std::nanf("");
    // A half-cell shift puts cell centres on whole numbers: position (2.7, 1.2) gives u 2.2 and v
    // 0.7, so left 2, top 0, fx 0.2, fy 0.7.
    const double u = position.x - 0.5;
    const double v = position.y - 0.5;
    const double left = std::floor(u);
    const double top = std::floor(v);
    const double fx = u - left;
    const double fy = v - top;
    // Within half a cell of the border, clamping reuses the edge cell: at x 0.2, left is -1 and
    // clamps to column 0, the same column as left + 1.
    const auto column = [&grid](double c) { return std::clamp(static_cast<int>(c), 0, grid.columns - 1); };
    const auto row = [&grid](double r) { return std::clamp(static_cast<int>(r), 0, grid.rows - 1); };
    double sum = 0;
    double weights = 0;
    const auto add = [&](double c, double r, double weight) {
        const float value = values[grid.index(column(c), row(r))];
        // Only neighbours with data add to both sums, so dividing by weights renormalises over
        // them.
        if (!std::isnan(value)) {
            sum += weight * value;
            weights += weight;
        }
    };
    add(left, top, (1 - fx) * (1 - fy));
    add(left + 1, top, fx * (1 - fy));
    add(left, top + 1, (1 - fx) * fy);
    add(left + 1, top + 1, fx * fy);
    // The cell holding the position has data and a weight of at least a quarter.
    return static_cast<float>(sum / weights);
}

float cellValueAt(std::span<const float> values, const RasterGrid& grid, GridPoint position)
{
    if (!insideGrid(grid, position))
        return std::nanf("");
    return values[grid.index(static_cast<int>(position.x), static_cast<int>(position.y))];
}

}  // namespace kelvara
