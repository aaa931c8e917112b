#include "catchment/grid_sampling.h"

#include <algorithm>
#include <cmath>

namespace kelvara {
namespace {

bool insideGrid(const RasterGrid& grid, GridPoint position)
{
    return position.x >= 0 && position.y >= 0 && position.x < grid.columns && position.y < grid.rows;
}

}  // namespace

float bilinearAt(std::span<const float> values, const RasterGrid& grid, GridPoint position)
{
    if (!insideGrid(grid, position))
        return std::nanf("");
    const double u = position.x - 0.5;
    const double v = position.y - 0.5;
    const double left = std::floor(u);
    const double top = std::floor(v);
    const double fx = u - left;
    const double fy = v - top;
    const auto column = [&grid](double c) { return std::clamp(static_cast<int>(c), 0, grid.columns - 1); };
    const auto row = [&grid](double r) { return std::clamp(static_cast<int>(r), 0, grid.rows - 1); };
    const auto at = [&](double c, double r) { return static_cast<double>(values[grid.index(column(c), row(r))]); };
    const double upper = at(left, top) * (1 - fx) + at(left + 1, top) * fx;
    const double lower = at(left, top + 1) * (1 - fx) + at(left + 1, top + 1) * fx;
    return static_cast<float>(upper * (1 - fy) + lower * fy);
}

float cellValueAt(std::span<const float> values, const RasterGrid& grid, GridPoint position)
{
    if (!insideGrid(grid, position))
        return std::nanf("");
    return values[grid.index(static_cast<int>(position.x), static_cast<int>(position.y))];
}

}  // namespace kelvara
