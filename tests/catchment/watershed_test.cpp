// Watersheds on two synthetic valleys side by side, draining south, whose cells are known: the
// western valley holds columns 0..99, the eastern one 100..199 (its ridge column 100 drains east).
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "catchment/catchment.h"
#include "catchment/depression_fill.h"
#include "catchment/flow_directions.h"
#include "catchment/grid_neighbours.h"
#include "catchment/watershed.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace watershed_test {

using namespace catchment_testing;

constexpr double kLeft = 500000;
constexpr double kTop = 5001000;

// Column c, row r (from the top) of 200 x 100 cells of 10 m: 2 m down per row southwards, 3 m down
// per column towards the valley floors at columns 50 and 150; a pit at (50, 40) when asked.
double twoValleys(double x, double y, bool pit)
{
    const int column = static_cast<int>((x - kLeft) / 10);
    const int row = static_cast<int>((kTop - y) / 10);
    if (pit && column == 50 && row == 40)
        return 0;
    return 500 + 2.0 * (99 - row) + 3.0 * std::min(std::abs(column - 50), std::abs(column - 150));
}

std::string writeValleys(const std::string& name, bool pit = false)
{
    TestRaster raster;
    raster.columns = 200;
    raster.rows = 100;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    return writeRaster(scratchFolder() / name, raster, [pit](double x, double y) { return twoValleys(x, y, pit); });
}

GridPoint cellCentre(int column, int row)
{
    return {kLeft + column * 10 + 5, kTop - row * 10 - 5};
}

Dem valleys(const std::string& name, bool pit = false)
{
    auto dem = readDem(writeValleys(name, pit));
    EXPECT_TRUE(dem) << dem.error().describe();
    return std::move(dem.value());
}

bool onlyColumns(const CellMask& mask, const RasterGrid& grid, int first, int last)
{
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            if (mask[grid.index(column, row)] != (column >= first && column <= last))
                return false;
    return true;
}

TEST(Watershed, TheFootOfAValleyGathersTheWholeValley)
{
    const Dem dem = valleys("valleys.tif");
    const auto watershed = watershedOf(dem, cellCentre(50, 99));
    ASSERT_TRUE(watershed) << watershed.error().describe();
    EXPECT_EQ(watershed.value().cells, 10000u);
    EXPECT_EQ(watershed.value().moved, 0);
    EXPECT_TRUE(onlyColumns(watershed.value().inside, dem.grid, 0, 99));
}

// An outlet given two cells off the valley floor moves to it; the eastern valley gets its ridge.
TEST(Watershed, TheOutletMovesToTheHighestAccumulationNearIt)
{
    const Dem dem = valleys("valleys_snap.tif");
    const auto watershed = watershedOf(dem, cellCentre(152, 97));
    ASSERT_TRUE(watershed) << watershed.error().describe();
    EXPECT_EQ(watershed.value().column, 150);
    EXPECT_EQ(watershed.value().row, 99);
    EXPECT_EQ(watershed.value().moved, 2);
    EXPECT_EQ(watershed.value().cells, 10000u);
    EXPECT_TRUE(onlyColumns(watershed.value().inside, dem.grid, 100, 199));
}

// Halfway down the valley floor: the outlet moves 3 cells down the floor, where more water
// passes, and takes the rows above it and the sides that reach the floor above it.
TEST(Watershed, AnOutletUpTheValleyTakesWhatDrainsThroughIt)
{
    const Dem dem = valleys("valleys_mid.tif");
    const auto watershed = watershedOf(dem, cellCentre(50, 49));
    ASSERT_TRUE(watershed) << watershed.error().describe();
    EXPECT_EQ(watershed.value().row, 52);
    EXPECT_EQ(watershed.value().moved, kOutletSnapCells);
    const RasterGrid& grid = dem.grid;
    // Every cell drains diagonally towards the floor, reaching it |column - 50| rows further down.
    std::size_t expected = 0;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < 100; ++column) {
            const bool upstream = row + std::abs(column - 50) <= 52;
            EXPECT_EQ(watershed.value().inside[grid.index(column, row)], upstream) << column << "," << row;
            expected += upstream ? 1 : 0;
        }
    EXPECT_EQ(watershed.value().cells, expected);
}

// A pit on the valley floor is filled and drains on: the valley is whole again.
TEST(Watershed, DepressionsAreFilledSoEveryCellDrains)
{
    const Dem dem = valleys("valleys_pit.tif", true);
    const auto filled = filledElevations(dem);
    ASSERT_TRUE(filled);
    const auto directions = flowDirections(dem.grid, filled.value());
    for (int row = 1; row + 1 < dem.grid.rows; ++row)
        for (int column = 1; column + 1 < dem.grid.columns; ++column)
            ASSERT_NE(directions[dem.grid.index(column, row)], kNoDirection) << column << "," << row;
    // Raised to the floor cell below it (616 m), through which it drains.
    EXPECT_EQ(filled.value()[dem.grid.index(50, 40)], 616.0f);
    const auto watershed = watershedOf(dem, cellCentre(50, 99));
    ASSERT_TRUE(watershed);
    EXPECT_EQ(watershed.value().cells, 10000u);
}

// A closed basin: a bowl with a flat floor, no exit but its rim; every cell still gets a direction.
TEST(Watershed, FlatsDrainToo)
{
    TestRaster raster;
    raster.columns = 40;
    raster.rows = 40;
    const auto path = writeRaster(scratchFolder() / "bowl.tif", raster, [](double x, double y) {
        return std::max(100.0, std::hypot(x - 200, y - 800) * 0.5);
    });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem);
    const auto filled = filledElevations(dem.value());
    ASSERT_TRUE(filled);
    const auto directions = flowDirections(dem.value().grid, filled.value());
    const auto accumulation = flowAccumulation(dem.value().grid, directions, dem.value().elevation);
    std::uint32_t drainedOff = 0;
    for (std::size_t cell = 0; cell < directions.size(); ++cell)
        if (directions[cell] == kNoDirection)
            drainedOff += accumulation[cell];
    EXPECT_EQ(drainedOff, 1600u);
}

// 5 x 1504 cells of 10 m at 1010 m: a lake floor at 999 m along row 2 from column 1 to 1502, its
// spill at 1000 m on the left edge (column 0), and far from it, at column 1400, a rim of 1000.05 m
// in row 3 above a basin at 990 m in row 4 that drains off the bottom edge. Filled, the lake lies
// at 1000 m and every cell of it drains through the spill, none over the rim.
Dem longLake()
{
    constexpr int kColumns = 1504;
    Dem dem;
    dem.path = "long_lake";
    dem.grid.columns = kColumns;
    dem.grid.rows = 5;
    dem.grid.transform = {0, 10, 0, 50, 0, -10};
    dem.elevation.assign(dem.grid.cellCount(), 1010);
    for (int column = 1; column <= 1502; ++column)
        dem.elevation[dem.grid.index(column, 2)] = 999;
    dem.elevation[dem.grid.index(0, 2)] = 1000;
    dem.elevation[dem.grid.index(1400, 3)] = 1000.05f;
    for (int column = 1399; column <= 1401; ++column)
        dem.elevation[dem.grid.index(column, 4)] = 990;
    return dem;
}

TEST(Watershed, ALakeFillsToItsSpillAndDrainsThroughIt)
{
    const Dem dem = longLake();
    const RasterGrid& grid = dem.grid;
    const auto filled = filledElevations(dem);
    ASSERT_TRUE(filled);
    const auto directions = flowDirections(grid, filled.value());
    const std::size_t spill = grid.index(0, 2);
    int overTheRim = 0;
    for (int column = 1; column <= 1502; ++column) {
        EXPECT_EQ(filled.value()[grid.index(column, 2)], 1000.0f) << column;
        // Follows the flow to where it leaves the grid (a bounded walk: a cycle would not end).
        std::size_t cell = grid.index(column, 2);
        for (std::size_t steps = 0; directions[cell] != kNoDirection && steps < grid.cellCount(); ++steps) {
            const auto d = static_cast<std::size_t>(directions[cell]);
            cell = grid.index(static_cast<int>(cell % 1504) + kNeighbourColumn[d], static_cast<int>(cell / 1504) + kNeighbourRow[d]);
        }
        overTheRim += cell == spill ? 0 : 1;
    }
    EXPECT_EQ(overTheRim, 0);

    // The spill's watershed: rows 1 to 3, but for the rim and the four cells beside it that fall
    // to the basin.
    const auto watershed = watershedOf(dem, grid.cellCentre(0, 2));
    ASSERT_TRUE(watershed) << watershed.error().describe();
    EXPECT_EQ(watershed.value().moved, 0);
    EXPECT_EQ(watershed.value().cells, 3u * 1504u - 5u);
    for (int column = 1398; column <= 1402; ++column)
        EXPECT_FALSE(watershed.value().inside[grid.index(column, 3)]) << column;
}

TEST(Watershed, AnOutletGivenInLongitudeAndLatitudeIsTransformed)
{
    OGRSpatialReference utm;
    utm.importFromEPSG(32633);
    OGRSpatialReference lonLat;
    lonLat.SetWellKnownGeogCS("WGS84");
    lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> toLonLat(OGRCreateCoordinateTransformation(&utm, &lonLat));
    GridPoint outlet = cellCentre(150, 99);
    ASSERT_TRUE(toLonLat->Transform(1, &outlet.x, &outlet.y));
    const auto catchment = loadCatchment({writeValleys("valleys_lonlat.tif"), Outlet{outlet, true}});
    ASSERT_TRUE(catchment) << catchment.error().describe();
    EXPECT_EQ(catchment.value().curve.cells, 10000u);
    ASSERT_TRUE(catchment.value().outlet);
    EXPECT_NEAR(catchment.value().outlet->x, cellCentre(150, 99).x, 1e-6);
    // 500 m of floor at the foot, 500 + 2 x 99 + 3 x 50 at the top corners.
    EXPECT_DOUBLE_EQ(catchment.value().curve.elevMin, 500);
    EXPECT_DOUBLE_EQ(catchment.value().curve.elevMax, 500 + 198 + 3 * 50);
}

// Equal drops of 1 m to the east and to the south at 70° N, on cells of 0.01° x 0.01°: a step east
// is about a third as long as a step south, so water runs east; on square cells it would run
// south-east, where the drop is twice as large over √2 of the distance.
TEST(Watershed, GeographicDirectionsUseTrueDistances)
{
    TestRaster raster;
    raster.columns = 5;
    raster.rows = 5;
    const auto surface = [](double eastward, double southward) { return 100 - eastward - southward; };
    raster.epsg = 4326;
    raster.transform = {10, 0.01, 0, 70.05, 0, -0.01};
    const auto geographic = readDem(writeRaster(scratchFolder() / "tilted_70n.tif", raster, [&](double lon, double lat) {
        return surface((lon - 10) / 0.01, (70.05 - lat) / 0.01);
    }));
    raster.epsg = 32633;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    const auto square = readDem(writeRaster(scratchFolder() / "tilted_square.tif", raster, [&](double x, double y) {
        return surface((x - kLeft) / 10, (kTop - y) / 10);
    }));
    ASSERT_TRUE(geographic);
    ASSERT_TRUE(square);
    const std::size_t centre = square.value().grid.index(2, 2);
    EXPECT_EQ(flowDirections(geographic.value().grid, geographic.value().elevation)[centre], 0);
    EXPECT_EQ(flowDirections(square.value().grid, square.value().elevation)[centre], 1);
}

TEST(Watershed, RefusesALongitudeAndLatitudeTheDemCannotTake)
{
    TestRaster raster;
    raster.wkt = kSiteGridWkt;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    const auto path = writeRaster(scratchFolder() / "site_grid.tif", raster, [](double, double) { return 10.0; });
    const auto catchment = loadCatchment({path, Outlet{{15, 45}, true}});
    ASSERT_FALSE(catchment);
    EXPECT_EQ(catchment.error().reason,
              "the outlet's longitude and latitude cannot be transformed to the DEM's coordinate system");
}

struct BadOutlet {
    std::string name;
    GridPoint point;
    std::string reasonStart;
};

void PrintTo(const BadOutlet& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadOutlets : public ::testing::TestWithParam<BadOutlet> {};

TEST_P(BadOutlets, AreRefused)
{
    TestRaster raster;
    raster.columns = 200;
    raster.rows = 100;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    raster.noData = -9999;
    const auto path = writeRaster(scratchFolder() / ("bad_outlet_" + GetParam().name + ".tif"), raster, [](double x, double y) {
        return x > kLeft + 1500 ? std::nan("") : twoValleys(x, y, false);
    });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem);
    const auto watershed = watershedOf(dem.value(), GetParam().point);
    ASSERT_FALSE(watershed);
    EXPECT_EQ(watershed.error().reason.substr(0, GetParam().reasonStart.size()), GetParam().reasonStart)
        << watershed.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadOutlets,
    ::testing::Values(BadOutlet{"west", {kLeft - 5, kTop - 500}, "the outlet (499995, 5000500) lies outside the DEM"},
                      BadOutlet{"north", {kLeft + 500, kTop + 1}, "the outlet (500500, 5001001) lies outside the DEM"},
                      BadOutlet{"nodata", {kLeft + 1900, kTop - 500}, "the outlet (501900, 5000500) lies in the DEM's NODATA area"}),
    [](const auto& info) { return info.param.name; });

TEST(Watershed, ALoadCanBeCancelledAndReportsProgress)
{
    const auto path = writeValleys("valleys_cancel.tif");
    std::atomic<bool> cancel{false};
    std::vector<double> shares;
    RunControl control{[&shares](double share) { shares.push_back(share); }, &cancel};
    const auto loaded = loadCatchment({path, Outlet{cellCentre(50, 99), false}}, control);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1);

    cancel = true;
    const auto cancelled = loadCatchment({path, Outlet{cellCentre(50, 99), false}}, control);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().reason, "cancelled");

    // A Cancel pressed while the DEM is being read, as a window's worker thread would see it.
    cancel = false;
    shares.clear();
    const RunControl pressedMidway{[&](double share) {
                                       shares.push_back(share);
                                       if (share >= 0.2)
                                           cancel = true;
                                   },
                                   &cancel};
    const auto stopped = loadCatchment({path, Outlet{cellCentre(50, 99), false}}, pressedMidway);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().reason, "cancelled");
    EXPECT_LT(shares.back(), 1);
}

// The load on a worker thread, cancelled from the calling thread once it has reported progress.
TEST(Watershed, ALoadOnAWorkerThreadStopsWhenCancelled)
{
    const auto path = writeValleys("valleys_thread.tif");
    std::atomic<bool> cancel{false};
    std::promise<void> reported;
    std::promise<void> pressed;
    std::shared_future<void> cancelPressed = pressed.get_future().share();
    bool first = true;
    const RunControl control{[&](double) {
                                 if (!first)
                                     return;
                                 first = false;
                                 reported.set_value();
                                 cancelPressed.wait();
                             },
                             &cancel};
    std::optional<Result<Catchment>> result;
    std::thread worker([&] { result.emplace(loadCatchment({path, Outlet{cellCentre(50, 99), false}}, control)); });
    reported.get_future().wait();
    cancel = true;
    pressed.set_value();
    worker.join();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().reason, "cancelled");
}

}  // namespace watershed_test
}  // namespace
}  // namespace kelvara
