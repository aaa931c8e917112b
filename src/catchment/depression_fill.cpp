/*
 * Fills a DEM's depressions by priority flood. Each cell with data on the grid edge or beside
 * NODATA is seeded into a radix heap keyed by elevation. Cells are then taken lowest first. Each
 * neighbour not yet closed is either raised to the taken cell's level and queued on a FIFO, or
 * pushed to the heap at its own elevation. The FIFO is drained before the heap, and closed keeps
 * each cell from being queued twice. Progress and cancellation are checked every 2^18 cells.
 */
#include "catchment/depression_fill.h"

#include <cmath>
#include <cstdint>
#include <queue>

#include "catchment/gdal_support.h"
#include "catchment/grid_neighbours.h"
#include "catchment/radix_heap.h"

namespace kelvara {
namespace {

// Cells with data on the edge of the grid or beside a cell without data: where water leaves.
bool drainsOffGrid(const Dem& dem, int column, int row)
{
    const RasterGrid& grid = dem.grid;
    for (int d = 0; d < 8; ++d) {
        const int c = column + kNeighbourColumn[static_cast<std::size_t>(d)];
        const int r = row + kNeighbourRow[static_cast<std::size_t>(d)];
        // A neighbour off the grid and a NaN neighbour both count as a way out.
        if (!insideGrid(grid, c, r) || !dem.hasData(grid.index(c, r)))
            return true;
    }
    return false;
}

constexpr std::size_t kCellsBetweenReports = std::size_t{1} << 18;

}  // namespace

Result<std::vector<float>> filledElevations(const Dem& dem, const RunControl& control)
{
    const RasterGrid& grid = dem.grid;
    std::vector<float> filled = dem.elevation;
    // One byte per cell; a cell is closed when it is first queued, not when it is processed.
    std::vector<std::uint8_t> closed(filled.size(), 0);
    // The cells reached but not flooded from yet, by elevation; every key pushed lies above the
    // last taken, as the radix heap needs.
    RadixHeap open;
    std::queue<std::uint32_t> pit;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t cell = grid.index(column, row);
            if (dem.hasData(cell) && drainsOffGrid(dem, column, row)) {
                closed[cell] = 1;
                open.push(orderedKey(filled[cell]), static_cast<std::uint32_t>(cell));
            }
        }

    std::size_t done = 0;
    while (!open.empty() || !pit.empty()) {
        std::uint32_t cell = 0;
        // FIFO cells sit at the level just taken from the heap, so taking them first keeps every
        // later heap push at or above the last key taken.
        if (!pit.empty()) {
            cell = pit.front();
            pit.pop();
        } else {
            cell = open.pop();
        }
        // Progress is the share of all the grid's cells handled, NaN cells included in the
        // divisor, so it can end below 1.
        if (++done % kCellsBetweenReports == 0) {
            if (control.cancelled())
                return gdal::cancelled(dem.path);
            control.report(static_cast<double>(done) / static_cast<double>(filled.size()));
        }
        // The queues hold only the 32-bit index, so column and row are recovered from it here.
        const int column = static_cast<int>(cell % static_cast<std::uint32_t>(grid.columns));
        const int row = static_cast<int>(cell / static_cast<std::uint32_t>(grid.columns));
        for (int d = 0; d < 8; ++d) {
            const int c = column + kNeighbourColumn[static_cast<std::size_t>(d)];
            const int r = row + kNeighbourRow[static_cast<std::size_t>(d)];
            if (!insideGrid(grid, c, r))
                continue;
            const std::size_t neighbour = grid.index(c, r);
            // NaN neighbours are never flooded and stay NaN.
            if (closed[neighbour] || std::isnan(filled[neighbour]))
                continue;
            closed[neighbour] = 1;
            // A neighbour at or below the current level rises to it; for example, a 98 m cell
            // beside a 100 m cell becomes 100 m. A higher neighbour waits in the heap at its own
            // elevation.
            if (filled[neighbour] <= filled[cell]) {
                filled[neighbour] = filled[cell];
                pit.push(static_cast<std::uint32_t>(neighbour));
            } else {
                open.push(orderedKey(filled[neighbour]), static_cast<std::uint32_t>(neighbour));
            }
        }
    }
    return filled;
}

}  // namespace kelvara
