#pragma once

#include <utility>
#include <vector>

#include "catchment/cell_mask.h"
#include "catchment/dem.h"

namespace kelvara {

// A DEM brought down for a map: each map cell stands for factor × factor DEM cells, with the mean
// of their elevations that have data (NaN for none); it is inside the catchment when most of
// those cells are.
struct MapGrid {
    int columns = 0;
    int rows = 0;
    int factor = 1;
    std::vector<float> elevation;
    std::vector<bool> inside;
    // A map cell's width and height in metres (at the middle row on a geographic grid).
    double cellWidth = 1;
    double cellHeight = 1;

    [[nodiscard]] std::size_t index(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }
};

// The smallest whole factor that brings the longer side of the DEM to at most `longestSide` cells.
[[nodiscard]] MapGrid mapGrid(const Dem& dem, const CellMask& inside, int longestSide);

// Light on each cell from the north-west, 45° above the horizon: 0 (facing away) to 1 (facing the
// light), from the slopes of its eight neighbours (a missing one counts at the cell's height);
// NaN where the cell has no data.
[[nodiscard]] std::vector<float> hillshade(const MapGrid& grid);

// The boundary between the catchment's cells and the rest, as line segments along cell edges
// (map cell corners: column and row from the top left), runs along a row or column joined.
using MapSegment = std::pair<GridPoint, GridPoint>;
[[nodiscard]] std::vector<MapSegment> outlineSegments(const MapGrid& grid);

}  // namespace kelvara
