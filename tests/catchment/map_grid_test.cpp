// The map's grid: the DEM averaged down, its relief shading against the closed form for planes,
// and the catchment's outline along cell edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catchment/map_grid.h"

namespace kelvara {
namespace {

// A projected DEM of columns × rows cells of `cell` metres, elevations from f(column, row).
template <class Height>
Dem planeDem(int columns, int rows, double cell, Height height)
{
    Dem dem;
    dem.grid.columns = columns;
    dem.grid.rows = rows;
    dem.grid.transform = {0, cell, 0, 0, 0, -cell};
    dem.elevation.resize(dem.grid.cellCount());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            dem.elevation[dem.grid.index(column, row)] = static_cast<float>(height(column, row));
    return dem;
}

TEST(MapGrid, AveragesBlocksOfCellsWithDataAndTakesTheMajorityAsInside)
{
    // Five columns by two rows, brought down to at most three columns: blocks of 2 x 2.
    Dem dem = planeDem(5, 2, 30, [](int column, int row) { return 100.0 * column + row; });
    dem.elevation[dem.grid.index(1, 1)] = NAN;
    CellMask inside(dem.grid.cellCount(), false);
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{2, 0}, std::pair{4, 0}, std::pair{4, 1}})
        inside[dem.grid.index(column, row)] = true;
    const MapGrid grid = mapGrid(dem, inside, 3);
    ASSERT_EQ(grid.factor, 2);
    ASSERT_EQ(grid.columns, 3);
    ASSERT_EQ(grid.rows, 1);
    // (0 + 1 + 100) / 3 without the cell that has no data; 2 of its 3 cells inside.
    EXPECT_FLOAT_EQ(grid.elevation[0], 101.0f / 3);
    EXPECT_TRUE(grid.inside[0]);
    // 1 of 4 inside is not most; the last block is one column wide.
    EXPECT_FALSE(grid.inside[1]);
    EXPECT_FLOAT_EQ(grid.elevation[2], 400.5f);
    EXPECT_TRUE(grid.inside[2]);
    EXPECT_DOUBLE_EQ(grid.cellWidth, 60);
    EXPECT_DOUBLE_EQ(grid.cellHeight, 60);
}

struct ShadeCase {
    const char* name;
    // Rise per metre eastward and southward.
    double east;
    double south;
};

class Hillshade : public testing::TestWithParam<ShadeCase> {};

// Light from the north-west at 45°: a plane whose downhill side faces the light at slope s gets
// cos(45° − s), one facing away cos(45° + s), one across the light (east or south) cos 45° cos s.
TEST_P(Hillshade, MatchesTheClosedFormForPlanes)
{
    const ShadeCase& plane = GetParam();
    const double cell = 25;
    const Dem dem = planeDem(6, 6, cell, [&](int column, int row) {
        return 1000 + plane.east * column * cell + plane.south * row * cell;
    });
    const MapGrid grid = mapGrid(dem, CellMask(dem.grid.cellCount(), true), 100);
    const std::vector<float> shade = hillshade(grid);
    const double slope = std::atan(std::hypot(plane.east, plane.south));
    // Unit vector of the light and the plane's normal (east, north, up).
    const double zenith = std::numbers::pi / 4;
    const double lightEast = -std::sin(zenith) / std::sqrt(2), lightNorth = std::sin(zenith) / std::sqrt(2);
    const double normalLength = std::sqrt(1 + plane.east * plane.east + plane.south * plane.south);
    const double expected = std::max(
        0.0, (-plane.east * lightEast + plane.south * lightNorth + std::cos(zenith)) / normalLength);
    for (int row = 1; row < 5; ++row)
        for (int column = 1; column < 5; ++column)
            EXPECT_NEAR(shade[grid.index(column, row)], expected, 1e-5) << plane.name << " slope " << slope;
}

INSTANTIATE_TEST_SUITE_P(Planes, Hillshade,
                         testing::Values(ShadeCase{"flat", 0, 0}, ShadeCase{"facing the light", 0.3, 0.3},
                                         ShadeCase{"facing away", -0.4, -0.4}, ShadeCase{"rising east", 0.5, 0},
                                         ShadeCase{"rising north", 0, -0.7}, ShadeCase{"steep away", -3, -3}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

TEST(Hillshade, LeavesCellsWithoutDataOutAndReadsAcrossThemAsLevel)
{
    Dem dem = planeDem(3, 3, 10, [](int, int) { return 500.0; });
    dem.elevation[dem.grid.index(1, 0)] = NAN;
    const MapGrid grid = mapGrid(dem, CellMask(dem.grid.cellCount(), true), 10);
    const std::vector<float> shade = hillshade(grid);
    EXPECT_TRUE(std::isnan(shade[grid.index(1, 0)]));
    EXPECT_NEAR(shade[grid.index(1, 1)], std::cos(std::numbers::pi / 4), 1e-6);
}

TEST(OutlineSegments, RunAlongTheEdgesOfTheCatchmentsCells)
{
    // A 2 x 2 block inside a 4 x 4 grid: a square of four sides two cells long.
    const Dem dem = planeDem(4, 4, 10, [](int, int) { return 100.0; });
    CellMask inside(dem.grid.cellCount(), false);
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column)
            inside[dem.grid.index(column, row)] = true;
    const std::vector<MapSegment> segments = outlineSegments(mapGrid(dem, inside, 10));
    ASSERT_EQ(segments.size(), 4u);
    double length = 0;
    for (const auto& [from, to] : segments) {
        EXPECT_TRUE(from.x == to.x || from.y == to.y);
        for (const GridPoint& corner : {from, to}) {
            EXPECT_GE(corner.x, 1);
            EXPECT_LE(corner.x, 3);
            EXPECT_GE(corner.y, 1);
            EXPECT_LE(corner.y, 3);
        }
        length += std::abs(to.x - from.x) + std::abs(to.y - from.y);
    }
    EXPECT_EQ(length, 8);
}

TEST(OutlineSegments, CloseAlongTheGridsEdge)
{
    const Dem dem = planeDem(3, 2, 10, [](int, int) { return 100.0; });
    const std::vector<MapSegment> segments = outlineSegments(mapGrid(dem, CellMask(dem.grid.cellCount(), true), 10));
    ASSERT_EQ(segments.size(), 4u);
    double length = 0;
    for (const auto& [from, to] : segments)
        length += std::abs(to.x - from.x) + std::abs(to.y - from.y);
    EXPECT_EQ(length, 10);
}

}  // namespace
}  // namespace kelvara
