// Outlines: the cell-centre rule by rows, holes, united features, the file kinds, reprojection,
// and outlines that cannot be used.
#include <gtest/gtest.h>

#include <ogrsf_frmts.h>

#include "catchment/catchment.h"
#include "catchment/outline_mask.h"
#include "catchment/polygon_fill.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace outline_mask_test {

using namespace catchment_testing;
using Polygon = std::vector<std::vector<std::array<double, 2>>>;

constexpr double kLeft = 500000;
constexpr double kTop = 5001000;

// 100 x 100 cells of 10 m in UTM zone 33 N; cell centres at kLeft + 5, 15, ... and kTop - 5, -15, ...
Dem demOf(const std::string& name, int epsg = 32633)
{
    TestRaster raster;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    raster.epsg = epsg;
    auto dem = readDem(writeRaster(scratchFolder() / name, raster, [](double x, double) { return x - kLeft; }));
    EXPECT_TRUE(dem) << dem.error().describe();
    return std::move(dem.value());
}

// A box in offsets from the DEM's top-left corner (east, south), as a ring of UTM points.
std::vector<std::array<double, 2>> box(double west, double east, double north, double south)
{
    return {{kLeft + west, kTop - north}, {kLeft + east, kTop - north}, {kLeft + east, kTop - south}, {kLeft + west, kTop - south}};
}

std::size_t cellsInside(const std::string& outline, const Dem& dem)
{
    const auto mask = outlineMask(outline, dem);
    EXPECT_TRUE(mask) << mask.error().describe();
    return mask ? mask.value().cells : 0;
}

// Centres 25..205 m east (19 columns) and 5..95 m south (10 rows) lie in the box.
TEST(OutlineMask, CountsTheCellsWhoseCentresLieInside)
{
    const Dem dem = demOf("box.tif");
    const auto outline = writePolygons(scratchFolder() / "box.geojson", {{box(22, 208, 2, 98)}}, 32633);
    EXPECT_EQ(cellsInside(outline, dem), 190u);
}

// A centre on the west or north edge is in, on the east or south edge out (half-open rows and columns).
TEST(OutlineMask, CentresOnTheEdgeCountOnOneSideOnly)
{
    const Dem dem = demOf("edges.tif");
    const auto outline = writePolygons(scratchFolder() / "edges.geojson", {{box(25, 205, 5, 95)}}, 32633);
    // Columns at 25..195 m east (18), rows at 5..85 m south (9).
    EXPECT_EQ(cellsInside(outline, dem), 18u * 9u);
}

TEST(OutlineMask, HolesStayOutAndFeaturesUnite)
{
    const Dem dem = demOf("hole.tif");
    // The hole covers centres 65..145 m east (9) and 25..75 m south (6).
    const auto withHole = writePolygons(scratchFolder() / "hole.geojson", {{box(22, 208, 2, 98), box(62, 148, 22, 78)}}, 32633);
    EXPECT_EQ(cellsInside(withHole, dem), 190u - 54u);
    // A second box overlapping the first by 10 columns adds 10 new columns of 10 rows.
    const auto united = writePolygons(scratchFolder() / "united.geojson", {{box(22, 208, 2, 98)}, {box(102, 308, 2, 98)}}, 32633);
    EXPECT_EQ(cellsInside(united, dem), 190u + 100u);
}

// A slanted triangle against a plain test of every cell centre.
// Polygons with vertices far beyond the grid, in its coordinates: clipped to the grid's extent
// before they become cell positions, they fill what they cover of it, holes kept.
struct FarPolygon {
    std::string name;
    std::vector<Ring> rings;
    std::size_t cells;
};

void PrintTo(const FarPolygon& polygon, std::ostream* os)
{
    *os << polygon.name;
}

class FarPolygons : public ::testing::TestWithParam<FarPolygon> {};

TEST_P(FarPolygons, FillWhatTheyCoverOfTheGrid)
{
    RasterGrid grid;
    grid.columns = 100;
    grid.rows = 100;
    grid.transform = {kLeft, 10, 0, kTop, 0, -10};
    const auto rings = ringsInCells(GetParam().rings, grid);
    ASSERT_TRUE(rings);
    CellMask mask(grid.cellCount(), false);
    fillPolygon(mask, grid.columns, grid.rows, *rings);
    EXPECT_EQ(static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true)), GetParam().cells);
}

Ring boxRing(double west, double east, double north, double south)
{
    Ring ring;
    for (const auto& point : box(west, east, north, south))
        ring.push_back({point[0], point[1]});
    return ring;
}

INSTANTIATE_TEST_SUITE_P(Cases, FarPolygons,
    ::testing::Values(FarPolygon{"east_at_1e307", {{{kLeft, kTop - 2000}, {1e307, kTop - 1500}, {kLeft, kTop}, {kLeft, kTop - 2000}}}, 10000},
                      FarPolygon{"everywhere_with_a_hole",
                                 {{{-1e307, -1e307}, {1e307, -1e307}, {1e307, 1e307}, {-1e307, 1e307}}, boxRing(22, 208, 2, 98)},
                                 10000 - 190},
                      FarPolygon{"largest_doubles", {{{-1.7e308, -1.7e308}, {1.7e308, -1.7e308}, {0, 1.7e308}}}, 10000},
                      FarPolygon{"west_half_from_far_north", {{{kLeft - 1e300, 1e300}, {kLeft + 500, 1e300}, {kLeft + 500, -1e300}, {kLeft - 1e300, -1e300}}}, 5000}),
    [](const auto& info) { return info.param.name; });

TEST(OutlineMask, CoordinatesThatAreNotFiniteAreRefused)
{
    RasterGrid grid;
    grid.columns = 10;
    grid.rows = 10;
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        const std::vector<Ring> rings{{{0, 0}, {bad, 5}, {5, 5}}};
        EXPECT_FALSE(ringsInCells(rings, grid)) << bad;
    }
}

TEST(OutlineMask, ATriangleMatchesAPointByPointCount)
{
    const Dem dem = demOf("triangle.tif");
    const std::array<std::array<double, 2>, 3> corners{{{kLeft + 13, kTop - 7}, {kLeft + 917, kTop - 333}, {kLeft + 251, kTop - 988}}};
    const auto outline = writePolygons(scratchFolder() / "triangle.geojson", {{{corners.begin(), corners.end()}}}, 32633);
    std::size_t expected = 0;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column) {
            const double x = kLeft + column * 10 + 5;
            const double y = kTop - row * 10 - 5;
            int sides = 0;
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % 3];
                sides += (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) > 0 ? 1 : -1;
            }
            expected += std::abs(sides) == 3 ? 1 : 0;
        }
    EXPECT_GT(expected, 2000u);
    EXPECT_EQ(cellsInside(outline, dem), expected);
}

// The same box written by GDAL's own writers.
class OutlineFormats : public ::testing::TestWithParam<std::string> {};

TEST_P(OutlineFormats, AreRead)
{
    const std::string driverName = GetParam();
    const std::string extension = driverName == "GPKG" ? ".gpkg" : driverName == "GeoJSON" ? ".geojson" : ".shp";
    const auto path = scratchFolder() / ("written_" + std::to_string(extension.size()) + extension);
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    ASSERT_NE(driver, nullptr);
    {
        GDALDatasetUniquePtr dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        ASSERT_TRUE(dataset);
        OGRSpatialReference utm;
        utm.importFromEPSG(32633);
        OGRLayer* layer = dataset->CreateLayer("outline", &utm, wkbPolygon, nullptr);
        ASSERT_NE(layer, nullptr);
        OGRPolygon polygon;
        OGRLinearRing ring;
        for (const auto& point : box(22, 208, 2, 98))
            ring.addPoint(point[0], point[1]);
        ring.closeRings();
        polygon.addRing(&ring);
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetGeometry(&polygon);
        ASSERT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    }
    EXPECT_EQ(cellsInside(path.string(), demOf("formats_" + driverName + ".tif")), 190u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OutlineFormats, ::testing::Values("ESRI Shapefile", "GPKG", "GeoJSON"),
                         [](const auto& info) { return info.param == "ESRI Shapefile" ? std::string("Shapefile") : info.param; });

// The box's corners in longitude and latitude (GeoJSON's own system): the same 190 cells.
TEST(OutlineMask, IsReprojectedToTheDem)
{
    OGRSpatialReference utm;
    utm.importFromEPSG(32633);
    OGRSpatialReference lonLat;
    lonLat.SetWellKnownGeogCS("WGS84");
    lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> toLonLat(OGRCreateCoordinateTransformation(&utm, &lonLat));
    ASSERT_TRUE(toLonLat);
    auto ring = box(22, 208, 2, 98);
    for (auto& point : ring)
        ASSERT_TRUE(toLonLat->Transform(1, &point[0], &point[1]));
    const auto outline = writePolygons(scratchFolder() / "lonlat.geojson", {{ring}}, 0);
    const Dem dem = demOf("reprojected.tif");
    const auto mask = outlineMask(outline, dem);
    ASSERT_TRUE(mask) << mask.error().describe();
    EXPECT_EQ(mask.value().cells, 190u);
    EXPECT_TRUE(mask.value().warnings.empty());
}

TEST(OutlineMask, NoDataCellsAreNotCounted)
{
    TestRaster raster;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    raster.noData = -1;
    const auto path = writeRaster(scratchFolder() / "half_nodata.tif", raster,
                                  [](double x, double) { return x - kLeft < 100 ? std::nan("") : 50.0; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem);
    const auto outline = writePolygons(scratchFolder() / "over_nodata.geojson", {{box(22, 208, 2, 98)}}, 32633);
    // Columns at 105..205 m keep their data: 11 of 19.
    EXPECT_EQ(cellsInside(outline, dem.value()), 110u);
}

struct BadOutline {
    std::string name;
    std::string content;
    std::string reasonStart;
};

void PrintTo(const BadOutline& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadOutlines : public ::testing::TestWithParam<BadOutline> {};

TEST_P(BadOutlines, AreRefusedWithAReason)
{
    const BadOutline& bad = GetParam();
    const auto path = writeText(scratchFolder() / bad.name, bad.content);
    const auto mask = outlineMask(path, demOf("bad_" + bad.name + ".tif"));
    ASSERT_FALSE(mask);
    EXPECT_EQ(mask.error().file, path);
    EXPECT_EQ(mask.error().reason.substr(0, bad.reasonStart.size()), bad.reasonStart) << mask.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadOutlines,
    ::testing::Values(
        BadOutline{"points.geojson",
                   R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                   R"("geometry":{"type":"Point","coordinates":[15,45]}}]})",
                   "the outline holds no polygon"},
        BadOutline{"elsewhere.geojson",
                   R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},"geometry":)"
                   R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]}}]})",
                   "the outline holds no cell of the DEM with data"},
        BadOutline{"garbage.geojson", "{\"type\": Feature", "not a vector file GDAL can read"},
        BadOutline{"empty.shp", "", "not a vector file GDAL can read"}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// A DEM in a local engineering system: no transformation reaches it from longitude and latitude.
TEST(OutlineMask, RefusesAnOutlineThatCannotBeTransformed)
{
    TestRaster raster;
    raster.wkt = kSiteGridWkt;
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    const auto demPath = writeRaster(scratchFolder() / "local.tif", raster, [](double, double) { return 10.0; });
    const auto dem = readDem(demPath);
    ASSERT_TRUE(dem) << dem.error().describe();
    const auto outline = writePolygons(scratchFolder() / "lonlat_box.geojson", {{{{15, 45}, {15.1, 45}, {15.1, 45.1}}}}, 0);
    const auto mask = outlineMask(outline, dem.value());
    ASSERT_FALSE(mask);
    EXPECT_EQ(mask.error().reason.substr(0, 58), "the outline's coordinate system cannot be transformed to t");
}

}  // namespace outline_mask_test
}  // namespace
}  // namespace kelvara
