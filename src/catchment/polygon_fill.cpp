#include "catchment/polygon_fill.h"

#include <algorithm>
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

}  // namespace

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
