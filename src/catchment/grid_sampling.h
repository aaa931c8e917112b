#pragma once

#include <span>

#include "catchment/raster_grid.h"

namespace kelvara {

// The value at a fractional cell position, bilinear between the centres of the four cells around
// it (the nearest edge cells along the border); NaN outside the grid or when one of the four is NaN.
[[nodiscard]] float bilinearAt(std::span<const float> values, const RasterGrid& grid, GridPoint position);

// The value of the cell holding the position; NaN outside the grid.
[[nodiscard]] float cellValueAt(std::span<const float> values, const RasterGrid& grid, GridPoint position);

}  // namespace kelvara
