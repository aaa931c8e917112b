#include "catchment/flow_directions.h"

#include <cmath>

#include "catchment/grid_neighbours.h"

namespace kelvara {

namespace {

// Marks, inside flowDirections only, of cells with data and no lower neighbour that do not drain
// off the grid (kFlat), and of those gathered into the flat being routed (kGathered).
constexpr std::uint8_t kFlat = kNoDirection + 1;
constexpr std::uint8_t kGathered = kNoDirection + 2;

// The cells of one flat: connected cells of one elevation, none with a lower neighbour, found from
// a seed of kFlat; those beside higher ground and those beside a cell of the same elevation that
// drains (the flat's outlets).
struct Flat {
    std::vector<std::uint32_t> cells;
    std::vector<std::uint32_t> besideHigher;
    std::vector<std::uint32_t> besideOutlet;
};

template <class Visit>
void forNeighbours(const RasterGrid& grid, std::size_t cell, Visit visit)
{
    const auto column = static_cast<int>(cell % static_cast<std::size_t>(grid.columns));
    const auto row = static_cast<int>(cell / static_cast<std::size_t>(grid.columns));
    for (int d = 0; d < 8; ++d) {
        const int c = column + kNeighbourColumn[static_cast<std::size_t>(d)];
        const int r = row + kNeighbourRow[static_cast<std::size_t>(d)];
        if (insideGrid(grid, c, r))
            visit(grid.index(c, r), d);
    }
}

Flat gatherFlat(const RasterGrid& grid, const std::vector<float>& filled, std::vector<std::uint8_t>& directions,
                std::uint32_t seed)
{
    Flat flat{{seed}, {}, {}};
    directions[seed] = kGathered;
    const float level = filled[seed];
    for (std::size_t i = 0; i < flat.cells.size(); ++i) {
        const std::uint32_t cell = flat.cells[i];
        bool higher = false;
        bool outlet = false;
        forNeighbours(grid, cell, [&](std::size_t neighbour, int) {
            if (filled[neighbour] > level) {
                higher = true;
            } else if (filled[neighbour] == level) {
                if (directions[neighbour] == kFlat) {
                    directions[neighbour] = kGathered;
                    flat.cells.push_back(static_cast<std::uint32_t>(neighbour));
                } else if (directions[neighbour] != kGathered) {
                    outlet = true;
                }
            }
        });
        if (higher)
            flat.besideHigher.push_back(cell);
        if (outlet)
            flat.besideOutlet.push_back(cell);
    }
    return flat;
}

// Breadth-first over the flat's cells from a first front at step 1; visit(cell, step) tells whether
// the cell is new, and only a new cell's neighbours join the next front.
template <class Visit>
void spread(const RasterGrid& grid, const std::vector<std::uint8_t>& directions, std::vector<std::uint32_t> front,
            Visit visit)
{
    std::vector<std::uint32_t> next;
    for (std::int32_t step = 1; !front.empty(); ++step) {
        next.clear();
        for (const std::uint32_t cell : front) {
            if (!visit(cell, step))
                continue;
            forNeighbours(grid, cell, [&](std::size_t neighbour, int) {
                if (directions[neighbour] == kGathered)
                    next.push_back(static_cast<std::uint32_t>(neighbour));
            });
        }
        std::swap(front, next);
    }
}

// Routes a flat by the gradients of Barnes, Lehman and Mulla (2014): twice the steps to the nearest
// outlet plus how much nearer higher ground a cell is than the flat's farthest cell. Every cell
// then has a neighbour of the flat (or an outlet, counted as 0) with a lower value, and flows to
// the lowest. A flat without an outlet (a pit in a DEM that is not filled) keeps kNoDirection.
void routeFlat(const RasterGrid& grid, const std::vector<float>& filled, std::vector<std::uint8_t>& directions,
               std::vector<std::int32_t>& gradient, const Flat& flat)
{
    if (flat.besideOutlet.empty()) {
        for (const std::uint32_t cell : flat.cells)
            directions[cell] = kNoDirection;
        return;
    }
    // Steps from higher ground, stored negative until the second spread turns them into the gradient.
    std::int32_t farthest = 0;
    spread(grid, directions, flat.besideHigher, [&](std::uint32_t cell, std::int32_t step) {
        if (gradient[cell] != 0)
            return false;
        gradient[cell] = -step;
        farthest = step;
        return true;
    });
    spread(grid, directions, flat.besideOutlet, [&](std::uint32_t cell, std::int32_t step) {
        if (gradient[cell] > 0)
            return false;
        gradient[cell] = 2 * step + (gradient[cell] < 0 ? farthest + gradient[cell] : 0);
        return true;
    });
    const float level = filled[flat.cells.front()];
    for (const std::uint32_t cell : flat.cells) {
        std::int32_t lowest = gradient[cell];
        directions[cell] = kNoDirection;
        forNeighbours(grid, cell, [&](std::size_t neighbour, int d) {
            if (filled[neighbour] != level)
                return;
            // Outside the flat (its outlets) the gradient was never set: 0.
            const std::int32_t value = gradient[neighbour];
            if (value < lowest) {
                lowest = value;
                directions[cell] = static_cast<std::uint8_t>(d);
            }
        });
    }
}

}  // namespace

std::vector<std::uint8_t> flowDirections(const RasterGrid& grid, const std::vector<float>& filled)
{
    std::vector<std::uint8_t> directions(filled.size(), kNoDirection);
    bool anyFlat = false;
    for (int row = 0; row < grid.rows; ++row) {
        const CellSpacing spacing = grid.spacing(row);
        const std::array<double, 8> distance{spacing.across, spacing.diagonal, spacing.along, spacing.diagonal,
                                             spacing.across, spacing.diagonal, spacing.along, spacing.diagonal};
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t cell = grid.index(column, row);
            const float elevation = filled[cell];
            if (std::isnan(elevation))
                continue;
            double steepest = 0;
            bool drainsOff = false;
            for (int d = 0; d < 8; ++d) {
                const auto k = static_cast<std::size_t>(d);
                const int c = column + kNeighbourColumn[k];
                const int r = row + kNeighbourRow[k];
                if (!insideGrid(grid, c, r)) {
                    drainsOff = true;
                    continue;
                }
                const float next = filled[grid.index(c, r)];
                drainsOff = drainsOff || std::isnan(next);
                const double drop = static_cast<double>(elevation) - next;
                // NaN neighbours compare false and are never chosen.
                if (drop > 0 && drop / distance[k] > steepest) {
                    steepest = drop / distance[k];
                    directions[cell] = static_cast<std::uint8_t>(d);
                }
            }
            if (steepest == 0 && !drainsOff) {
                directions[cell] = kFlat;
                anyFlat = true;
            }
        }
    }
    if (!anyFlat)
        return directions;
    std::vector<std::int32_t> gradient(filled.size(), 0);
    for (std::size_t cell = 0; cell < directions.size(); ++cell)
        if (directions[cell] == kFlat)
            routeFlat(grid, filled, directions, gradient, gatherFlat(grid, filled, directions, static_cast<std::uint32_t>(cell)));
    return directions;
}

std::vector<std::uint32_t> flowAccumulation(const RasterGrid& grid, const std::vector<std::uint8_t>& directions,
                                            const std::vector<float>& elevation)
{
    const auto downstream = [&grid, &directions](std::size_t cell) {
        const auto k = static_cast<std::size_t>(directions[cell]);
        const auto column = static_cast<int>(cell % static_cast<std::size_t>(grid.columns));
        const auto row = static_cast<int>(cell / static_cast<std::size_t>(grid.columns));
        return grid.index(column + kNeighbourColumn[k], row + kNeighbourRow[k]);
    };
    // Kahn's order: a cell passes its count on once every cell draining into it has.
    std::vector<std::uint8_t> inflows(directions.size(), 0);
    for (std::size_t cell = 0; cell < directions.size(); ++cell)
        if (directions[cell] != kNoDirection)
            ++inflows[downstream(cell)];
    std::vector<std::uint32_t> accumulation(directions.size(), 0);
    std::vector<std::uint32_t> ready;
    for (std::size_t cell = 0; cell < directions.size(); ++cell) {
        if (!std::isnan(elevation[cell]))
            accumulation[cell] = 1;
        if (inflows[cell] == 0)
            ready.push_back(static_cast<std::uint32_t>(cell));
    }
    while (!ready.empty()) {
        const std::size_t cell = ready.back();
        ready.pop_back();
        if (directions[cell] == kNoDirection)
            continue;
        const std::size_t next = downstream(cell);
        accumulation[next] += accumulation[cell];
        if (--inflows[next] == 0)
            ready.push_back(static_cast<std::uint32_t>(next));
    }
    return accumulation;
}

}  // namespace kelvara
