#pragma once

#include <span>

#include "catchment/raster_grid.h"

namespace kelvara {

// The value at a fractional cell position, bilinear between the centres of the four cells around
// it (the nearest edge cells along the border); those of the four without data are left out and
// the others' weights renormalised. NaN outside the grid and where the cell holding the position,
// the one whose centre is nearest, has no data.
[[nodiscard]] float bilinearAt(std::span<const float> values, const RasterGrid& grid, GridPoint position);

// The value of the cell holding the position; NaN outside the grid.
[[nodiscard]] float cellValueAt(std::span<const float> values, const RasterGrid& grid, GridPoint position);

}  // namespace kelvara
