#pragma once

#include <array>
#include <cstdint>

#include "catchment/raster_grid.h"

namespace kelvara {

// The eight neighbours of a cell, counted clockwise from the east: column and row steps; a flow
// direction is the index of the neighbour a cell drains to, kNoDirection when it drains off the
// grid (an edge or a cell beside NODATA) or has no data.
inline constexpr std::array<int, 8> kNeighbourColumn{1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr std::array<int, 8> kNeighbourRow{0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr std::uint8_t kNoDirection = 8;

// The neighbour that drains into a cell through direction d lies opposite: (d + 4) mod 8.
[[nodiscard]] constexpr int opposite(int direction)
{
    return (direction + 4) % 8;
}

[[nodiscard]] inline bool insideGrid(const RasterGrid& grid, int column, int row)
{
    return column >= 0 && row >= 0 && column < grid.columns && row < grid.rows;
}

}  // namespace kelvara
