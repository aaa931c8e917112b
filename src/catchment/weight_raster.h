#pragma once

#include <string>
#include <vector>

#include "catchment/raster_grid.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// A weight raster (erosion rate, mineral fertility) on the cells of a DEM's grid: bilinear between
// its cell centres at each DEM cell centre, through the coordinate systems when they differ; NaN
// where it has no data or does not reach. Fails for what readDem refuses, a negative weight, a
// coordinate system that cannot be transformed to the DEM's, and when cancelled.
[[nodiscard]] Result<std::vector<float>> resampleWeights(const std::string& path, const RasterGrid& target,
                                                         const RunControl& control = {});

}  // namespace kelvara
