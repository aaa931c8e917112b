#pragma once

#include <vector>

#include "catchment/dem.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// The DEM with its depressions filled to their spill elevations exactly: the Priority-Flood of
// Barnes, Lehman and Mulla (2014). Flooding starts from the edges and the cells beside NODATA; a
// cell reached from a higher or equal neighbour rises to that neighbour's elevation, so a filled
// depression becomes a flat at its spill elevation, never above it (flow_directions.h routes the
// flats). NaN stays NaN. The cells waiting to flood from are kept in a radix heap (radix_heap.h).
// Fails only when cancelled.
[[nodiscard]] Result<std::vector<float>> filledElevations(const Dem& dem, const RunControl& control = {});

}  // namespace kelvara
