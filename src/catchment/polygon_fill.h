#pragma once

#include <optional>
#include <span>
#include <vector>

#include "catchment/cell_mask.h"
#include "catchment/raster_grid.h"

namespace kelvara {

// A closed ring of a polygon in fractional cell positions (column, row) of a grid.
using Ring = std::vector<GridPoint>;

// Rings of a polygon in the grid's coordinates as fractional cell positions, each clipped to the
// grid's extent first, in the grid's coordinates, so that a vertex however far off becomes a point
// on the edge; nothing when a coordinate is not a finite number.
[[nodiscard]] std::optional<std::vector<Ring>> ringsInCells(std::span<const Ring> rings, const RasterGrid& grid);

// Adds to the mask the cells whose centres lie inside the polygon, by the even-odd rule over its
// rings (so holes stay out whatever their orientation): every edge adds its crossings with the
// rows of cell centres it spans, and each row is filled between pairs of sorted crossings.
void fillPolygon(CellMask& mask, int columns, int rows, std::span<const Ring> rings);

}  // namespace kelvara
