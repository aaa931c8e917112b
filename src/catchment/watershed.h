#pragma once

#include <cstdint>

#include "catchment/cell_mask.h"
#include "catchment/dem.h"
#include "platform/result.h"
#include "platform/run_control.h"

namespace kelvara {

// The outlet is moved to the cell of highest flow accumulation at most this many cells away.
inline constexpr int kOutletSnapCells = 3;

struct Watershed {
    CellMask inside;
    std::size_t cells = 0;
    // The outlet's cell after the move and its centre in the DEM's coordinates.
    int column = 0;
    int row = 0;
    GridPoint outlet;
    // Cells the outlet was moved by (the larger of the column and row steps).
    int moved = 0;
};

// The cells that drain to the outlet (a point in the DEM's coordinate system): depressions filled
// (depression_fill.h), D8 directions (flow_directions.h), the outlet moved to the highest flow
// accumulation within kOutletSnapCells cells, then every cell whose path passes through it.
// Fails for an outlet outside the grid or with no data around it, and when cancelled.
[[nodiscard]] Result<Watershed> watershedOf(const Dem& dem, GridPoint outlet, const RunControl& control = {});

}  // namespace kelvara
