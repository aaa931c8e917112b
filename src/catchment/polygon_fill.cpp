#include "catchment/polygon_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvara {
namespace {

// Rows whose centre line y = row + 0.5 an edge from a to b crosses, with the half-open rule
// (a crossing counts when one end is above the line and the other on or below it).
void addCrossings(std::vector<std::vector<double>>& crossings, GridPoint a, GridPoint b)
{
    if (a.y == b.y)
        return;
    const int rows = static_cast<int>(crossings.size());
    // Clamped so that the row numbers below stay in range for edges far outside the grid.
    const double low = std::clamp(std::min(a.y, b.y), -1.0, rows + 1.0);
    const double high = std::clamp(std::max(a.y, b.y), -1.0, rows + 1.0);
    const int first = std::max(0, static_cast<int>(std::ceil(low - 0.5)));
    const int last = std::min(rows - 1, static_cast<int>(std::ceil(high - 0.5)) - 1);
    for (int row = first; row <= last; ++row) {
        const double y = row + 0.5;
        crossings[static_cast<std::size_t>(row)].push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
}

// One side of the grid's extent, in the grid's coordinates: a unit normal pointing inwards and a
// point on it. Distances from the point are taken divided by 8, so that they stay finite for any
// finite point.
struct Side {
    GridPoint normal;
    GridPoint on;

    // The distance inwards from the side's line: 0 or more inside.
    [[nodiscard]] double inside(GridPoint p) const
    {
        return normal.x * (p.x / 8 - on.x / 8) + normal.y * (p.y / 8 - on.y / 8);
    }
    // The distance along the side's line.
    [[nodiscard]] double along(GridPoint p) const
    {
        return -normal.y * (p.x / 8 - on.x / 8) + normal.x * (p.y / 8 - on.y / 8);
    }
    // Where the edge from a to b, with the given distances inwards, crosses the line: on it
    // exactly, however far off a and b are.
    [[nodiscard]] GridPoint crossing(GridPoint a, GridPoint b, double insideA, double insideB) const
    {
        const double t = insideA / (insideA - insideB);
        const double s = (1 - t) * along(a) + t * along(b);
        return {(on.x / 8 - s * normal.y) * 8, (on.y / 8 + s * normal.x) * 8};
    }
};

Side sideOf(GridPoint gradient, double sign, GridPoint on)
{
    const double length = std::hypot(gradient.x, gradient.y);
    return {{sign * gradient.x / length, sign * gradient.y / length}, on};
}

// Sutherland and Hodgman's clip of a ring to one side: outside stretches become runs along the
// side, which keeps the even-odd inside of every point within it.
Ring clipped(const Ring& ring, const Side& side)
{
    Ring kept;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const GridPoint a = ring[i];
        const GridPoint b = ring[(i + 1) % ring.size()];
        const double fa = side.inside(a);
        const double fb = side.inside(b);
        if (fa >= 0)
            kept.push_back(a);
        if ((fa >= 0) != (fb >= 0))
            kept.push_back(side.crossing(a, b, fa, fb));
    }
    return kept;
}

}  // namespace

std::optional<std::vector<Ring>> ringsInCells(std::span<const Ring> rings, const RasterGrid& grid)
{
    for (const Ring& ring : rings)
        for (const GridPoint point : ring)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return std::nullopt;
    const auto& t = grid.transform;
    const auto corner = [&t](double column, double row) {
        return GridPoint{t[0] + column * t[1] + row * t[2], t[3] + column * t[4] + row * t[5]};
    };
    // The column and the row grow along these gradients (up to the sign of the map's determinant).
    const double sign = t[1] * t[5] - t[2] * t[4] > 0 ? 1 : -1;
    const GridPoint columnGradient{sign * t[5], -sign * t[2]};
    const GridPoint rowGradient{-sign * t[4], sign * t[1]};
    const std::array<Side, 4> sides{sideOf(columnGradient, 1, corner(0, 0)),
                                    sideOf(columnGradient, -1, corner(grid.columns, 0)),
                                    sideOf(rowGradient, 1, corner(0, 0)),
                                    sideOf(rowGradient, -1, corner(0, grid.rows))};
    std::vector<Ring> cells;
    for (Ring ring : rings) {
        for (const Side& side : sides)
            ring = clipped(ring, side);
        for (GridPoint& point : ring)
            point = grid.cellPosition(point).value_or(GridPoint{});
        if (!ring.empty())
            cells.push_back(std::move(ring));
    }
    return cells;
}

void fillPolygon(CellMask& mask, int columns, int rows, std::span<const Ring> rings)
{
    std::vector<std::vector<double>> crossings(static_cast<std::size_t>(rows));
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            addCrossings(crossings, ring[i], ring[(i + 1) % ring.size()]);
    for (int row = 0; row < rows; ++row) {
        auto& xs = crossings[static_cast<std::size_t>(row)];
        std::sort(xs.begin(), xs.end());
        for (std::size_t pair = 0; pair + 1 < xs.size(); pair += 2) {
            // Cells whose centre column + 0.5 lies in [x0, x1).
            const double first = std::clamp(std::ceil(xs[pair] - 0.5), 0.0, static_cast<double>(columns));
            const double end = std::min(static_cast<double>(columns), std::ceil(xs[pair + 1] - 0.5));
            for (auto column = static_cast<int>(first); column < static_cast<int>(end); ++column)
                mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] = true;
        }
    }
}

}  // namespace kelvara
