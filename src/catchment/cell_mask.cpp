/*
 * Builds catchment cell masks against a DEM: a full mask starts all true, and keepCellsWithData
 * clears each cell whose elevation is NaN.
 */
#include "catchment/cell_mask.h"

namespace kelvara {

CellMask wholeRaster(const Dem& dem)
{
    CellMask mask(dem.elevation.size(), true);
    keepCellsWithData(mask, dem);
    return mask;
}

std::size_t keepCellsWithData(CellMask& mask, const Dem& dem)
{
    std::size_t cells = 0;
    for (std::size_t cell = 0; cell < mask.size(); ++cell) {
        if (mask[cell] && !dem.hasData(cell))
            mask[cell] = false;
        cells += mask[cell] ? 1 : 0;
    }
    return cells;
}

}  // namespace kelvara
