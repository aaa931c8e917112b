// Reading a DEM: units, cell areas on projected and geographic grids, NODATA, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catchment/dem.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {

using namespace catchment_testing;

TEST(Dem, ReadsAProjectedGridInMetres)
{
    TestRaster raster;
    raster.columns = 30;
    raster.rows = 20;
    const auto path = writeRaster(scratchFolder() / "metres.tif", raster, [](double x, double y) { return x + y; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    EXPECT_EQ(dem.value().grid.columns, 30);
    EXPECT_EQ(dem.value().grid.rows, 20);
    EXPECT_FALSE(dem.value().grid.geographic);
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 100.0);
    EXPECT_FLOAT_EQ(dem.value().elevation[dem.value().grid.index(2, 3)], 25 + 965);
    EXPECT_TRUE(dem.value().warnings.empty());
}

// EPSG:2264 (NAD83 / North Carolina, US survey feet): cells and elevations become metres.
TEST(Dem, FeetBecomeMetres)
{
    TestRaster raster;
    raster.columns = 4;
    raster.rows = 4;
    raster.epsg = 2264;
    raster.transform = {2000000, 100, 0, 700000, 0, -100};
    const auto path = writeRaster(scratchFolder() / "feet.tif", raster, [](double, double) { return 1000; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    const double foot = 1200.0 / 3937.0;
    EXPECT_NEAR(dem.value().grid.cellArea(2), 100 * foot * 100 * foot, 1e-6);
    EXPECT_NEAR(dem.value().elevation[5], 1000 * foot, 1e-3);
}

// A band whose unit is feet converts even in a metric system.
TEST(Dem, ABandInFeetBecomesMetres)
{
    TestRaster raster;
    raster.columns = 2;
    raster.rows = 2;
    raster.unit = "ft";
    const auto path = writeRaster(scratchFolder() / "band_feet.tif", raster, [](double, double) { return 1000; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    EXPECT_NEAR(dem.value().elevation[0], 304.8, 1e-3);
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 100.0);
}

// At 70-80° N a one-degree band of cells on a spherical datum: areas R² Δλ (sin φ₂ − sin φ₁),
// shrinking northwards.
TEST(Dem, GeographicCellAreasFollowTheSphere)
{
    TestRaster raster;
    raster.columns = 10;
    raster.rows = 100;
    raster.wkt = R"(GEOGCS["sphere",DATUM["sphere",SPHEROID["sphere",6371007.181,0]],PRIMEM["Greenwich",0],)"
                 R"(UNIT["degree",0.0174532925199433]])";
    raster.transform = {10, 0.1, 0, 80, 0, -0.1};
    const auto path = writeRaster(scratchFolder() / "arctic.tif", raster, [](double, double) { return 100; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    const RasterGrid& grid = dem.value().grid;
    EXPECT_TRUE(grid.geographic);
    const double radian = std::numbers::pi / 180;
    const double r2 = kEarthRadiusMetres * kEarthRadiusMetres;
    double total = 0;
    for (int row = 0; row < grid.rows; ++row) {
        const double top = 80 - row * 0.1;
        EXPECT_NEAR(grid.cellArea(row), r2 * 0.1 * radian * (std::sin(top * radian) - std::sin((top - 0.1) * radian)),
                    1e-6 * grid.cellArea(row));
        total += grid.cellArea(row) * grid.columns;
        if (row > 0) {
            EXPECT_LT(grid.cellArea(row - 1), grid.cellArea(row));
        }
    }
    // The whole band: 1° of longitude between 70° and 80° N.
    EXPECT_NEAR(total, r2 * radian * (std::sin(80 * radian) - std::sin(70 * radian)), 1e-9 * total);
    // About 32 km² per cell near 75° N: 0.1° of latitude is 11.12 km, of longitude 11.12 km × cos 75°.
    EXPECT_NEAR(grid.cellArea(50) / 1e6, 11.12 * 11.12 * std::cos(75 * radian), 0.3);
}

TEST(Dem, NoDataCellsAreLeftOut)
{
    TestRaster raster;
    raster.columns = 10;
    raster.rows = 10;
    raster.noData = -9999;
    const auto path = writeRaster(scratchFolder() / "holes.tif", raster,
                                  [](double x, double) { return x < 30 ? std::nan("") : 500.0; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    int withData = 0;
    for (std::size_t cell = 0; cell < dem.value().elevation.size(); ++cell)
        withData += dem.value().hasData(cell) ? 1 : 0;
    EXPECT_EQ(withData, 70);
    EXPECT_TRUE(dem.value().warnings.empty());
}

struct WarningCase {
    std::string name;
    int epsg;
    std::optional<double> noData;
    double fill;
    std::string warningStart;
};

void PrintTo(const WarningCase& warning, std::ostream* os)
{
    *os << warning.name;
}

class DemWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(DemWarnings, AreReturnedAsValues)
{
    const WarningCase& warning = GetParam();
    TestRaster raster;
    raster.columns = 5;
    raster.rows = 5;
    raster.epsg = warning.epsg;
    raster.noData = warning.noData;
    const auto path = writeRaster(scratchFolder() / (warning.name + ".tif"), raster,
                                  [&warning](double x, double) { return x < 10 ? warning.fill : 100.0; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    ASSERT_EQ(dem.value().warnings.size(), 1u);
    EXPECT_EQ(dem.value().warnings.front().substr(0, warning.warningStart.size()), warning.warningStart);
}

INSTANTIATE_TEST_SUITE_P(Cases, DemWarnings,
    ::testing::Values(WarningCase{"fill_9999", 32633, std::nullopt, -9999, "5 cells hold -9999, a common fill value"},
                      WarningCase{"fill_32768", 32633, std::nullopt, -32768, "5 cells hold -32768"},
                      WarningCase{"web_mercator", 3857, -9999, 50, "the DEM is in Web Mercator (EPSG:3857)"},
                      WarningCase{"no_crs", 0, -9999, 50, "the DEM names no coordinate system"}),
    [](const auto& info) { return info.param.name; });

// An ESRI ASCII grid written as text, as a user might have it.
TEST(Dem, ReadsAnAsciiGrid)
{
    const auto path = writeText(scratchFolder() / "grid.asc",
                                "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 25\nNODATA_value -1\n"
                                "1 2 3\n4 -1 6\n");
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    EXPECT_EQ(dem.value().grid.columns, 3);
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 625.0);
    EXPECT_FLOAT_EQ(dem.value().elevation[3], 4);
    EXPECT_FALSE(dem.value().hasData(4));
}

struct BadDem {
    std::string name;
    std::string content;
    std::string reasonStart;
};

void PrintTo(const BadDem& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadDems : public ::testing::TestWithParam<BadDem> {};

TEST_P(BadDems, AreRefusedWithAReason)
{
    const BadDem& bad = GetParam();
    const auto path = bad.content.empty() && bad.name == "missing" ? (scratchFolder() / "missing.tif").string()
                                                                   : writeText(scratchFolder() / bad.name, bad.content);
    const auto dem = readDem(path);
    ASSERT_FALSE(dem);
    EXPECT_EQ(dem.error().file, path);
    EXPECT_EQ(dem.error().reason.substr(0, bad.reasonStart.size()), bad.reasonStart) << dem.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDems,
    ::testing::Values(BadDem{"missing", "", "no such file"},
                      BadDem{"empty.tif", "", "not a raster GDAL can read"},
                      BadDem{"samples.csv", "x,y,age\n1,2,3\n", "not a raster GDAL can read"},
                      BadDem{"garbage.tif", std::string("II*\0\x08\0\0\0\xff\xff garbage", 18), "not a raster GDAL can read"},
                      BadDem{"all_nodata.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                               "NODATA_value -1\n-1 -1\n", "every cell of the DEM is NODATA"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

}  // namespace
}  // namespace kelvara
