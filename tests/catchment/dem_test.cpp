// Reading a DEM: units, cell areas on projected and geographic grids, NODATA, and what is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "catchment/dem.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {

using namespace catchment_testing;

// Checks readDem end to end: each test writes a small raster or text file into the scratch folder
// with the synthetic raster helpers, reads it back, and checks the grid, the per-row cell areas,
// elevations in metres, NODATA cells and the warnings returned beside the value. The parameterised
// suites pair a file maker with the expected start of a warning or error reason and compare only
// that prefix, so the rest of the message may carry detail. Refusals must name the file exactly as
// it was passed in.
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
    // cellArea takes a row, since only geographic grids vary by row; 100 m² is a 10 m by 10 m
    // cell.
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 100.0);
    // The expected value is the x + y the writer put at the centre of column 2, row 3, written as
    // its x and y parts; elevations are floats, hence the float comparison.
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
    // One US survey foot is 1200/3937 m, the unit of EPSG:2264, so a 100 ft cell is 100 ×
    // 0.3048006 m on a side.
    const double foot = 1200.0 / 3937.0;
    EXPECT_NEAR(dem.value().grid.cellArea(2), 100 * foot * 100 * foot, 1e-6);
    // Index 5 is column 1, row 1 of the 4-column grid; every cell holds 1000 ft.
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
    // 1000 × 0.3048 m: a band unit of "ft" is converted as the international foot, not the survey
    // foot of the coordinate system above.
    EXPECT_NEAR(dem.value().elevation[0], 304.8, 1e-3);
    // The band unit scales elevations only; the metric cells keep their 100 m².
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 100.0);
}

// At 70-80° N a one-degree band of cells on a spherical datum: areas R² Δλ (sin φ₂ − sin φ₁),
// shrinking northwards.
TEST(Dem, GeographicCellAreasFollowTheSphere)
{
    TestRaster raster;
    raster.columns = 10;
    raster.rows = 100;
    // A flattening of 0 makes the ellipsoid a sphere, so the closed form for spherical zones
    // applies exactly.
    raster.wkt = R"(GEOGCS["sphere",DATUM["sphere",SPHEROID["sphere",6371007.181,0]],PRIMEM["Greenwich",0],)"
                 R"(UNIT["degree",0.0174532925199433]])";
    // 10 columns of 0.1° from 10° E and 100 rows of 0.1° from 80° N down to 70° N.
    raster.transform = {10, 0.1, 0, 80, 0, -0.1};
    const auto path = writeRaster(scratchFolder() / "arctic.tif", raster, [](double, double) { return 100; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    const RasterGrid& grid = dem.value().grid;
    EXPECT_TRUE(grid.geographic);
    const double radian = std::numbers::pi / 180;
    // The expected areas use kEarthRadiusMetres, so they agree to a millionth only if it matches
    // the radius in the WKT above.
    const double r2 = kEarthRadiusMetres * kEarthRadiusMetres;
    double total = 0;
    for (int row = 0; row < grid.rows; ++row) {
        const double top = 80 - row * 0.1;
        EXPECT_NEAR(grid.cellArea(row), r2 * 0.1 * radian * (std::sin(top * radian) - std::sin((top - 0.1) * radian)),
                    1e-6 * grid.cellArea(row));
        total += grid.cellArea(row) * grid.columns;
        if (row > 0) {
            // Rows run southwards, so each row must be larger than the one north of it.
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
    // Three of the ten columns lie west of x = 30, so 30 cells are NODATA and 70 keep data.
    const auto path = writeRaster(scratchFolder() / "holes.tif", raster,
                                  [](double x, double) { return x < 30 ? std::nan("") : 500.0; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    int withData = 0;
    for (std::size_t cell = 0; cell < dem.value().elevation.size(); ++cell)
        withData += dem.value().hasData(cell) ? 1 : 0;
    EXPECT_EQ(withData, 70);
    // The fill value is declared as NODATA, so it draws no fill-value warning.
    EXPECT_TRUE(dem.value().warnings.empty());
}

// One warning case: the coordinate system, an optional declared NODATA, the value written into the
// western column and the expected start of the single warning.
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

// The fill cases declare no NODATA, so -9999 and -32768 stay as elevations with a warning; the
// other two declare NODATA and fill with an ordinary 50, leaving the coordinate system as the only
// cause for a warning.
INSTANTIATE_TEST_SUITE_P(Cases, DemWarnings,
    ::testing::Values(WarningCase{"fill_9999", 32633, std::nullopt, -9999, "5 cells hold -9999, a common fill value"},
                      WarningCase{"fill_32768", 32633, std::nullopt, -32768, "5 cells hold -32768"},
                      WarningCase{"web_mercator", 3857, -9999, 50, "the DEM is in Web Mercator (EPSG:3857)"},
                      WarningCase{"no_crs", 0, -9999, 50, "the DEM names no coordinate system"}),
    [](const auto& info) { return info.param.name; });

// An ESRI ASCII grid written as text, as a user might have it.
TEST(Dem, ReadsAnAsciiGrid)
{
    // The header gives the lower-left corner and 25 m cells; -1 is NODATA.
    const auto path = writeText(scratchFolder() / "grid.asc",
                                "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 25\nNODATA_value -1\n"
                                "1 2 3\n4 -1 6\n");
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    EXPECT_EQ(dem.value().grid.columns, 3);
    // 25 m × 25 m = 625 m².
    EXPECT_DOUBLE_EQ(dem.value().grid.cellArea(0), 625.0);
    // Values fill row by row from the top, so index 3 is the first value of the second line, 4,
    // and index 4 is the -1.
    EXPECT_FLOAT_EQ(dem.value().elevation[3], 4);
    EXPECT_FALSE(dem.value().hasData(4));
}

// A file a test makes in a path of its scratch folder; returns the path to read.
using FileMaker = std::function<std::string(const std::filesystem::path&)>;

FileMaker textFile(const std::string& content)
{
    // The content is captured by value, so the maker still holds it when the suite runs it later.
    return [content](const std::filesystem::path& path) { return writeText(path, content); };
}

FileMaker rasterFile(const TestRaster& raster)
{
    // Every cell holds 100 m; only the grid and coordinate system of the raster vary.
    return [raster](const std::filesystem::path& path) { return writeRaster(path, raster, [](double, double) { return 100; }); };
}

TestRaster geographicRaster(std::array<double, 6> transform, int columns, int rows)
{
    TestRaster lonLat;
    lonLat.epsg = 4326;
    lonLat.transform = transform;
    lonLat.columns = columns;
    lonLat.rows = rows;
    return lonLat;
}

struct BadDem {
    std::string name;
    FileMaker make;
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
    // The maker builds whatever sits at the path; for a missing file it builds nothing.
    const auto path = bad.make(scratchFolder() / bad.name);
    const auto dem = readDem(path);
    ASSERT_FALSE(dem);
    EXPECT_EQ(dem.error().file, path);
    // Only the prefix is compared, and the full reason is printed when it differs.
    EXPECT_EQ(dem.error().reason.substr(0, bad.reasonStart.size()), bad.reasonStart) << dem.error().reason;
}

// Appended after the cell limit, so each size reason reads "... more than the 100000000 Kelvara
// reads: crop or resample it first".
const std::string kSizeAdvice = " Kelvara reads: crop or resample it first";

// Each case makes a file that readDem refuses. The huge cases declare 625, 400 and 900 million
// cells in a few bytes, against the 100 million limit. The pole cases run 10 rows of 1° down from
// 95°, giving 85° to 95°, and 20 rows down from -80°, giving -100° to -80°. The wide case has 400
// columns of 1°.
INSTANTIATE_TEST_SUITE_P(Cases, BadDems,
    ::testing::Values(BadDem{"missing.tif", [](const auto& path) { return path.string(); }, "no such file"},
                      BadDem{"dangling.tif",
                             [](const auto& path) {
                                 // The link's target does not exist, and this is refused like a
                                 // missing path, not as a link.
                                 std::filesystem::create_symlink(path.parent_path() / "nowhere.tif", path);
                                 return path.string();
                             },
                             "no such file"},
                      // A FIFO would block the read for ever, a device feed it without end.
                      BadDem{"fifo.tif",
                             [](const auto& path) {
                                 ::mkfifo(path.c_str(), 0600);
                                 return path.string();
                             },
                             "not a regular file"},
                      BadDem{"zero.tif",
                             [](const auto& path) {
                                 // The link leads to a device, so the regular-file check follows
                                 // the link to its target.
                                 std::filesystem::create_symlink("/dev/zero", path);
                                 return path.string();
                             },
                             "not a regular file"},
                      // Folders go to GDAL, which may read one as a dataset.
                      BadDem{"folder.tif",
                             [](const auto& path) {
                                 std::filesystem::create_directory(path);
                                 return path.string();
                             },
                             "not a raster GDAL can read"},
                      BadDem{"empty.tif", textFile(""), "not a raster GDAL can read"},
                      BadDem{"samples.csv", textFile("x,y,age\n1,2,3\n"), "not a raster GDAL can read"},
                      BadDem{"garbage.tif", textFile(std::string("II*\0\x08\0\0\0\xff\xff garbage", 18)),
                             "not a raster GDAL can read"},
                      BadDem{"all_nodata.asc", textFile("ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                                    "NODATA_value -1\n-1 -1\n"),
                             "every cell of the DEM is NODATA"},
                      // Tiny files that declare huge rasters are refused before anything is allocated.
                      BadDem{"huge.asc", textFile("ncols 25000\nnrows 25000\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                              "NODATA_value -9999\n1 2 3\n"),
                             "the raster has 25000 x 25000 = 625000000 cells, more than the 100000000" + kSizeAdvice},
                      BadDem{"huge.vrt", textFile(R"(<VRTDataset rasterXSize="20000" rasterYSize="20000">
<GeoTransform>0, 1, 0, 0, 0, -1</GeoTransform>
<VRTRasterBand dataType="Float32" band="1"><SimpleSource><SourceFilename>none.tif</SourceFilename></SimpleSource></VRTRasterBand>
</VRTDataset>
)"),
                             "the raster has 20000 x 20000 = 400000000 cells, more than the 100000000" + kSizeAdvice},
                      BadDem{"sparse.tif", rasterFile(sparseRaster()),
                             "the raster has 30000 x 30000 = 900000000 cells, more than the 100000000" + kSizeAdvice},
                      // An ASCII grid that ends early fails at the row where its values run out.
                      BadDem{"short.asc", textFile("ncols 3\nnrows 5\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n"),
                             "the raster cannot be read from row 3"},
                      // Geographic grids larger than the Earth.
                      BadDem{"beyond_pole.tif", rasterFile(geographicRaster({10, 1, 0, 95, 0, -1}, 10, 10)),
                             "the geographic DEM reaches from latitude 85° to 95°, beyond the poles at ±90°"},
                      BadDem{"below_pole.tif", rasterFile(geographicRaster({10, 1, 0, -80, 0, -1}, 10, 20)),
                             "the geographic DEM reaches from latitude -100° to -80°, beyond the poles at ±90°"},
                      BadDem{"wider_than_earth.tif", rasterFile(geographicRaster({-180, 1, 0, 10, 0, -1}, 400, 10)),
                             "the geographic DEM spans 400° of longitude, more than the Earth's 360°"}),
    [](const auto& info) {
        // Test Parameter names may hold only letters, digits and underscores, so the dots of the
        // file names become underscores.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

// The whole Earth, pole to pole and once around, is a DEM like any other.
TEST(Dem, TheWholeEarthIsRead)
{
    // 360 × 180 cells of 1° reach exactly ±90° and 360°, the limits the refused geographic cases
    // go past.
    const auto path = writeRaster(scratchFolder() / "earth.tif", geographicRaster({-180, 1, 0, 90, 0, -1}, 360, 180),
                                  [](double, double) { return 100; });
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    EXPECT_EQ(dem.value().grid.cellCount(), 360u * 180u);
}

// GDAL's virtual paths are handed to it as they are: an ASCII grid inside a zip file.
TEST(Dem, ReadsThroughAVirtualPath)
{
    const auto zip = scratchFolder() / "grid.zip";
    const std::string path = "/vsizip/" + zip.string() + "/grid.asc";
    // Opening a path inside /vsizip/ for writing creates the zip and the member within it.
    VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string grid = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 2\n3 4\n";
    VSIFWriteL(grid.data(), 1, grid.size(), file);
    // Closing finishes the archive; reading before it would find no complete zip.
    VSIFCloseL(file);
    // readDem succeeds here although the path names nothing on the local disk.
    const auto dem = readDem(path);
    ASSERT_TRUE(dem) << dem.error().describe();
    // Index 3 is the second row's second value, 4, in the 2 × 2 grid.
    EXPECT_FLOAT_EQ(dem.value().elevation[3], 4);
}

}  // namespace
}  // namespace kelvara
