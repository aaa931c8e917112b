// Sampling a raster at fractional cell positions next to cells without data: a hole leaves out
// only the cells it is nearest to, and the others average the neighbours that have data.
#include <gtest/gtest.h>

#include <cmath>

#include "catchment/grid_sampling.h"

namespace kelvara {
namespace {
namespace grid_sampling_test {

// 6 x 5 cells of 7 with one hole at column 2, row 1.
RasterGrid smallGrid()
{
    RasterGrid grid;
    grid.columns = 6;
    grid.rows = 5;
    return grid;
}

std::vector<float> constantWithHole(const RasterGrid& grid)
{
    std::vector<float> values(grid.cellCount(), 7);
    values[grid.index(2, 1)] = std::nanf("");
    return values;
}

// Sampled at its own cell centres, the raster loses exactly the hole.
TEST(GridSampling, AHoleOnTheSameGridLeavesOutExactlyItsCell)
{
    const RasterGrid grid = smallGrid();
    const auto values = constantWithHole(grid);
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const float value = bilinearAt(values, grid, {column + 0.5, row + 0.5});
            if (column == 2 && row == 1) {
                EXPECT_TRUE(std::isnan(value));
            } else {
                EXPECT_EQ(value, 7.0f) << column << "," << row;
            }
        }
}

// On a finer grid shifted by a fraction of a cell, only the points whose nearest centre is the
// hole's are left out; every other point keeps the constant from the neighbours with data.
TEST(GridSampling, AHoleLeavesOutOnlyThePointsNearestToIt)
{
    const RasterGrid grid = smallGrid();
    const auto values = constantWithHole(grid);
    int leftOut = 0;
    for (double y = 0.1; y < grid.rows; y += 0.25)
        for (double x = 0.1; x < grid.columns; x += 0.25) {
            const float value = bilinearAt(values, grid, {x, y});
            const bool inHole = static_cast<int>(x) == 2 && static_cast<int>(y) == 1;
            EXPECT_EQ(std::isnan(value), inHole) << x << "," << y;
            if (!inHole) {
                EXPECT_FLOAT_EQ(value, 7) << x << "," << y;
            }
            leftOut += inHole ? 1 : 0;
        }
    EXPECT_EQ(leftOut, 16);
}

}  // namespace grid_sampling_test
}  // namespace
}  // namespace kelvara
