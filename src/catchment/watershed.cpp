/*
 * Finds the cells that drain to a given outlet point. The public entry wraps the work so that
 * running out of memory becomes a load error instead of an exception. The work runs in a fixed
 * order: locate the outlet's cell, fill depressions, derive D8 directions, accumulate flow, move
 * the outlet to the strongest accumulation nearby, then walk upstream from it. The filled
 * elevations are dropped once the directions exist, before accumulation is computed. Progress runs
 * 0–0.7 while filling, then 0.8, 0.9 and 1, and cancellation is checked once, after the directions
 * are built.
 */
#include "catchment/watershed.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "catchment/depression_fill.h"
#include "catchment/flow_directions.h"
#include "catchment/gdal_support.h"
#include "catchment/grid_neighbours.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// The cell of highest accumulation within kOutletSnapCells of the given one (the nearest among
// equals); nothing when none of them has data.
std::optional<Watershed> snappedOutlet(const RasterGrid& grid, const std::vector<std::uint32_t>& accumulation,
                                       int column, int row)
{
    // Starting with no cell and a count of 0 means a zero-count cell never wins, so a window with
    // no accumulation anywhere gives nothing.
    std::optional<Watershed> best;
    std::uint32_t bestCount = 0;
    for (int r = row - kOutletSnapCells; r <= row + kOutletSnapCells; ++r)
        for (int c = column - kOutletSnapCells; c <= column + kOutletSnapCells; ++c) {
            if (!insideGrid(grid, c, r))
                continue;
            const std::uint32_t count = accumulation[grid.index(c, r)];
            // Chebyshev distance. With the outlet at (10,10), a count of 50 at (12,10) (moved 2)
            // loses to an equal 50 at (9,11) (moved 1), whatever the scan order.
            const int moved = std::max(std::abs(c - column), std::abs(r - row));
            // A strictly higher count always wins, so among equal counts the first one scanned is
            // kept unless a later one is nearer.
            if (count > bestCount || (best && count == bestCount && count > 0 && moved < best->moved)) {
                // The mask and cell count are left empty here; markUpstream fills them for the
                // chosen cell.
                best = Watershed{{}, 0, c, r, grid.cellCentre(c, r), moved};
                bestCount = count;
            }
        }
    return best;
}

// Marks the outlet and every cell upstream of it.
std::size_t markUpstream(const RasterGrid& grid, const std::vector<std::uint8_t>& directions, Watershed& watershed)
{
    // One flag per grid cell, all false, so any earlier mask is discarded.
    watershed.inside.assign(directions.size(), false);
    // A depth-first stack seeded with the outlet's row-major index.
    std::vector<std::uint32_t> open{static_cast<std::uint32_t>(grid.index(watershed.column, watershed.row))};
    watershed.inside[open.front()] = true;
    std::size_t cells = 1;
    while (!open.empty()) {
        const std::size_t cell = open.back();
        open.pop_back();
        // Row-major index split back into column and row: with 100 columns, cell 250 is column 50,
        // row 2.
        const auto column = static_cast<int>(cell % static_cast<std::size_t>(grid.columns));
        const auto row = static_cast<int>(cell / static_cast<std::size_t>(grid.columns));
        for (int d = 0; d < 8; ++d) {
            const int c = column + kNeighbourColumn[static_cast<std::size_t>(d)];
            const int r = row + kNeighbourRow[static_cast<std::size_t>(d)];
            if (!insideGrid(grid, c, r))
                continue;
            const std::size_t neighbour = grid.index(c, r);
            // A neighbour flows into this cell when its direction code is the reverse of the step
            // d that reached it. The inside check keeps each cell from being pushed or counted
            // twice.
            if (directions[neighbour] == opposite(d) && !watershed.inside[neighbour]) {
                watershed.inside[neighbour] = true;
                open.push_back(static_cast<std::uint32_t>(neighbour));
                ++cells;
            }
        }
    }
    // Equals the number of true flags in the mask, outlet included.
    return cells;
}

// Built by appending: GCC 12 at -O3 reports a false -Wrestrict in a chain of operator+ here.
std::string pointText(GridPoint point)
{
    // Gives "(x, y)" with both coordinates in plainText form.
    std::string text = "(";
    text.append(plainText(point.x)).append(", ").append(plainText(point.y)).append(")");
    return text;
}

Result<Watershed> drainingCells(const Dem& dem, GridPoint outlet, const RunControl& control)
{
    const RasterGrid& grid = dem.grid;
    const auto position = grid.cellPosition(outlet);
    // cellPosition is fractional, so the check is against [0, columns) and [0, rows): an x of -0.2
    // is refused, 0.0 is accepted.
    if (!position || !(position->x >= 0 && position->y >= 0 && position->x < grid.columns && position->y < grid.rows))
        return LoadError{dem.path, 0, "the outlet " + pointText(outlet) + " lies outside the DEM"};
    // Filling reports its progress into the first 70 % of this run's range.
    auto filled = filledElevations(dem, control.stage(0, 0.7));
    if (!filled)
        return filled.error();
    const auto directions = flowDirections(grid, filled.value());
    // Assigning an empty value releases the filled elevations before accumulation needs its own
    // memory.
    filled.value() = {};
    control.report(0.8);
    if (control.cancelled())
        return gdal::cancelled(dem.path);
    // The accumulation is a temporary that only lives for the snap.
    auto snapped = snappedOutlet(grid, flowAccumulation(grid, directions, dem.elevation),
                                 static_cast<int>(position->x), static_cast<int>(position->y));
    if (!snapped)
        return LoadError{dem.path, 0, "the outlet " + pointText(outlet) + " lies in the DEM's NODATA area"};
    control.report(0.9);
    // The upstream walk is given the snapped cell, not the requested one.
    snapped->cells = markUpstream(grid, directions, *snapped);
    control.report(1);
    return std::move(*snapped);
}

}  // namespace

Result<Watershed> watershedOf(const Dem& dem, GridPoint outlet, const RunControl& control)
{
    // The filled copy, directions, flat gradients, accumulations and queues need about ten bytes a cell
    // besides the DEM.
    try {
        return drainingCells(dem, outlet, control);
    } catch (const std::bad_alloc&) {
        // The message gives the DEM's cell count so the size of the request can be seen.
        return LoadError{dem.path, 0, "not enough memory for the watershed of " + std::to_string(dem.elevation.size()) + " cells"};
    }
}

}  // namespace kelvara
