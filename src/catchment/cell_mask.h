#pragma once

#include <cstddef>
#include <vector>

#include "catchment/dem.h"

namespace kelvara {

// The cells of a DEM's grid that belong to a catchment, one bit each (row by row from the top).
using CellMask = std::vector<bool>;

// Every cell with data.
[[nodiscard]] CellMask wholeRaster(const Dem& dem);

// Leaves out the cells without data; returns how many cells remain.
std::size_t keepCellsWithData(CellMask& mask, const Dem& dem);

}  // namespace kelvara
