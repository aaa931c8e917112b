#pragma once

#include <vector>

#include "catchment/dem.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// The DEM with its depressions filled so that every cell drains: the Priority-Flood+ε of Barnes,
// Lehman and Mulla (2014). Flooding starts from the edges and the cells beside NODATA; a cell
// reached from a lower or equal neighbour rises to the next float above it, so every cell that is
// not a start has a strictly lower neighbour, flats and filled pits included. NaN stays NaN. The
// cells waiting to flood from are kept in a radix heap (radix_heap.h).
// Fails only when cancelled.
[[nodiscard]] Result<std::vector<float>> filledElevations(const Dem& dem, const RunControl& control = {});

}  // namespace kelvara
