#include "catchment/flow_directions.h"

#include <cmath>

#include "catchment/grid_neighbours.h"

namespace kelvara {

std::vector<std::uint8_t> flowDirections(const RasterGrid& grid, const std::vector<float>& filled)
{
    std::vector<std::uint8_t> directions(filled.size(), kNoDirection);
    for (int row = 0; row < grid.rows; ++row) {
        const CellSpacing spacing = grid.spacing(row);
        const std::array<double, 8> distance{spacing.across, spacing.diagonal, spacing.along, spacing.diagonal,
                                             spacing.across, spacing.diagonal, spacing.along, spacing.diagonal};
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t cell = grid.index(column, row);
            const float elevation = filled[cell];
            if (std::isnan(elevation))
                continue;
            double steepest = 0;
            for (int d = 0; d < 8; ++d) {
                const auto k = static_cast<std::size_t>(d);
                const int c = column + kNeighbourColumn[k];
                const int r = row + kNeighbourRow[k];
                if (!insideGrid(grid, c, r))
                    continue;
                const double drop = static_cast<double>(elevation) - filled[grid.index(c, r)];
                // NaN neighbours compare false and are never chosen.
                if (drop > 0 && drop / distance[k] > steepest) {
                    steepest = drop / distance[k];
                    directions[cell] = static_cast<std::uint8_t>(d);
                }
            }
        }
    }
    return directions;
}

std::vector<std::uint32_t> flowAccumulation(const RasterGrid& grid, const std::vector<std::uint8_t>& directions,
                                            const std::vector<float>& elevation)
{
    const auto downstream = [&grid, &directions](std::size_t cell) {
        const auto k = static_cast<std::size_t>(directions[cell]);
        const auto column = static_cast<int>(cell % static_cast<std::size_t>(grid.columns));
        const auto row = static_cast<int>(cell / static_cast<std::size_t>(grid.columns));
        return grid.index(column + kNeighbourColumn[k], row + kNeighbourRow[k]);
    };
    // Kahn's order: a cell passes its count on once every cell draining into it has.
    std::vector<std::uint8_t> inflows(directions.size(), 0);
    for (std::size_t cell = 0; cell < directions.size(); ++cell)
        if (directions[cell] != kNoDirection)
            ++inflows[downstream(cell)];
    std::vector<std::uint32_t> accumulation(directions.size(), 0);
    std::vector<std::uint32_t> ready;
    for (std::size_t cell = 0; cell < directions.size(); ++cell) {
        if (!std::isnan(elevation[cell]))
            accumulation[cell] = 1;
        if (inflows[cell] == 0)
            ready.push_back(static_cast<std::uint32_t>(cell));
    }
    while (!ready.empty()) {
        const std::size_t cell = ready.back();
        ready.pop_back();
        if (directions[cell] == kNoDirection)
            continue;
        const std::size_t next = downstream(cell);
        accumulation[next] += accumulation[cell];
        if (--inflows[next] == 0)
            ready.push_back(static_cast<std::uint32_t>(next));
    }
    return accumulation;
}

}  // namespace kelvara
