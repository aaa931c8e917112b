/*
 * Coarsens a DEM and its catchment mask into a map grid, then derives what a map drawing needs
 * from that grid alone. mapGrid bins each DEM cell with data into its factor × factor block,
 * averaging elevations and taking a majority vote on the mask. hillshade and outlineSegments read
 * only the MapGrid it returns, so they need it built first. hillshade lights each cell from Horn's
 * slope and aspect. outlineSegments traces the edges between inside and outside cells as runs.
 */
#include "catchment/map_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvara {
namespace {

// Sums of the DEM cells that fall in one map cell.
struct CellSums {
    double elevation = 0;
    int withData = 0;
    // Counts only cells with data, so the majority vote is taken among those cells and NODATA
    // cells are left out of it.
    int inside = 0;
};

bool insideAt(const MapGrid& grid, int column, int row)
{
    // Cells off the map count as outside, so inside cells on the border still get an edge along
    // the map's rim.
    return column >= 0 && row >= 0 && column < grid.columns && row < grid.rows && grid.inside[grid.index(column, row)];
}

// Joins the edges along one line of cells (flagged per cell) into runs; corner(k) is the map corner
// before cell k of the line.
template <class Corner>
void addRuns(std::vector<MapSegment>& segments, const std::vector<bool>& edge, Corner corner)
{
    for (std::size_t first = 0; first < edge.size();) {
        if (!edge[first]) {
            ++first;
            continue;
        }
        // Extends to the end of a run of flagged cells: flags 0,1,1,0 give one segment from
        // corner(1) to corner(3), the corner after the last flagged cell.
        std::size_t last = first;
        while (last < edge.size() && edge[last])
            ++last;
        segments.emplace_back(corner(first), corner(last));
        first = last;
    }
}

}  // namespace

MapGrid mapGrid(const Dem& dem, const CellMask& inside, int longestSide)
{
    const RasterGrid& source = dem.grid;
    MapGrid grid;
    // Ceiling division: a 5000 × 3000 DEM with longestSide 1024 gives (5000 + 1023) / 1024 = 5, so
    // a 1000 × 600 map. The max keeps the factor at 1 for a DEM with no cells.
    grid.factor = std::max(1, (std::max(source.columns, source.rows) + longestSide - 1) / longestSide);
    // Rounded up so that a partial block at the right or bottom edge still gets a map cell.
    grid.columns = (source.columns + grid.factor - 1) / grid.factor;
    grid.rows = (source.rows + grid.factor - 1) / grid.factor;
    std::vector<CellSums> sums(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    for (int row = 0; row < source.rows; ++row)
        for (int column = 0; column < source.columns; ++column) {
            const std::size_t cell = source.index(column, row);
            if (!dem.hasData(cell))
                continue;
            CellSums& sum = sums[grid.index(column / grid.factor, row / grid.factor)];
            sum.elevation += dem.elevation[cell];
            ++sum.withData;
            sum.inside += inside[cell] ? 1 : 0;
        }
    grid.elevation.resize(sums.size());
    grid.inside.resize(sums.size());
    for (std::size_t cell = 0; cell < sums.size(); ++cell) {
        const CellSums& sum = sums[cell];
        grid.elevation[cell] = sum.withData > 0 ? static_cast<float>(sum.elevation / sum.withData) : NAN;
        // A strict majority is needed: 2 inside cells out of 4 with data is a tie and leaves the
        // map cell outside.
        grid.inside[cell] = sum.withData > 0 && 2 * sum.inside > sum.withData;
    }
    // The spacing at the DEM's middle row stands for every map cell, including on a geographic
    // grid.
    const CellSpacing spacing = source.spacing(source.rows / 2);
    grid.cellWidth = spacing.across * grid.factor;
    grid.cellHeight = spacing.along * grid.factor;
    return grid;
}

std::vector<float> hillshade(const MapGrid& grid)
{
    // The light's angle from the zenith, so 45° above the horizon; a flat cell gets cos(π/4) ≈
    // 0.707.
    constexpr double kZenith = std::numbers::pi / 4;
    // North-west, turned into the angle of the slopes' frame (x east, y south).
    constexpr double kAzimuth = 315 * std::numbers::pi / 180;
    // Turns the compass bearing, clockwise from north, into an angle in the slope frame: π/2 −
    // 7π/4 = −5π/4, the same direction as 3π/4.
    constexpr double kLightAngle = std::numbers::pi / 2 - kAzimuth;
    std::vector<float> shade(grid.elevation.size(), NAN);
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const float centre = grid.elevation[grid.index(column, row)];
            if (std::isnan(centre))
                continue;
            // A neighbour off the map or without data takes the centre's height, which flattens
            // the slope on that side instead of spreading NaN.
            const auto z = [&](int dx, int dy) {
                const int c = column + dx, r = row + dy;
                if (c < 0 || r < 0 || c >= grid.columns || r >= grid.rows)
                    return static_cast<double>(centre);
                const float value = grid.elevation[grid.index(c, r)];
                return static_cast<double>(std::isnan(value) ? centre : value);
            };
            // Horn's weights: the nearer neighbours count twice.
            const double eastward = ((z(1, -1) + 2 * z(1, 0) + z(1, 1)) - (z(-1, -1) + 2 * z(-1, 0) + z(-1, 1)))
                / (8 * grid.cellWidth);
            // Rows grow downwards, so a positive value means the ground rises to the south.
            const double southward = ((z(-1, 1) + 2 * z(0, 1) + z(1, 1)) - (z(-1, -1) + 2 * z(0, -1) + z(1, -1)))
                / (8 * grid.cellHeight);
            const double slope = std::atan(std::hypot(eastward, southward));
            const double aspect = std::atan2(southward, -eastward);
            const double light = std::cos(kZenith) * std::cos(slope)
                + std::sin(kZenith) * std::sin(slope) * std::cos(kLightAngle - aspect);
            // A face turned away from the light has a negative cosine and is clamped to full
            // shadow, 0.
            shade[grid.index(column, row)] = static_cast<float>(std::clamp(light, 0.0, 1.0));
        }
    return shade;
}

std::vector<MapSegment> outlineSegments(const MapGrid& grid)
{
    std::vector<MapSegment> segments;
    // Line row is the top edge of map row row, so the lines run from 0 to rows inclusive. Each
    // compares the cell above with the cell below, which gives the top and bottom rims too.
    for (int row = 0; row <= grid.rows; ++row) {
        std::vector<bool> edge(static_cast<std::size_t>(grid.columns));
        for (int column = 0; column < grid.columns; ++column)
            edge[static_cast<std::size_t>(column)] = insideAt(grid, column, row - 1) != insideAt(grid, column, row);
        addRuns(segments, edge, [row](std::size_t column) { return GridPoint{static_cast<double>(column), static_cast<double>(row)}; });
    }
    // The vertical lines work the same way: line column lies between columns column − 1 and
    // column.
    for (int column = 0; column <= grid.columns; ++column) {
        std::vector<bool> edge(static_cast<std::size_t>(grid.rows));
        for (int row = 0; row < grid.rows; ++row)
            edge[static_cast<std::size_t>(row)] = insideAt(grid, column - 1, row) != insideAt(grid, column, row);
        addRuns(segments, edge, [column](std::size_t row) { return GridPoint{static_cast<double>(column), static_cast<double>(row)}; });
    }
    return segments;
}

}  // namespace kelvara
