#pragma once

#include <span>
#include <vector>

#include "catchment/cell_mask.h"
#include "catchment/raster_grid.h"

namespace kelvara {

// A closed ring of a polygon in fractional cell positions (column, row) of a grid.
using Ring = std::vector<GridPoint>;

// Adds to the mask the cells whose centres lie inside the polygon, by the even-odd rule over its
// rings (so holes stay out whatever their orientation): every edge adds its crossings with the
// rows of cell centres it spans, and each row is filled between pairs of sorted crossings.
void fillPolygon(CellMask& mask, int columns, int rows, std::span<const Ring> rings);

}  // namespace kelvara
