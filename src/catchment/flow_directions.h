#pragma once

#include <cstdint>
#include <vector>

#include "catchment/raster_grid.h"

namespace kelvara {

// D8 flow directions of a filled DEM (see grid_neighbours.h): each cell drains to the neighbour of
// steepest descent, the drop over the true distance between the centres (shorter across on a
// geographic grid towards the poles). Cells of a flat (no lower neighbour) flow across it towards
// the flat's outlets and away from the higher ground around it (Barnes, Lehman and Mulla 2014),
// so a filled lake drains through its spill point. kNoDirection on the edges and beside NODATA
// where no neighbour is lower, and on closed pits and flats of a DEM that is not filled.
[[nodiscard]] std::vector<std::uint8_t> flowDirections(const RasterGrid& grid, const std::vector<float>& filled);

// How many cells drain through each cell, itself included (0 for cells without data).
[[nodiscard]] std::vector<std::uint32_t> flowAccumulation(const RasterGrid& grid,
                                                          const std::vector<std::uint8_t>& directions,
                                                          const std::vector<float>& elevation);

}  // namespace kelvara
