// Bedrock samples: the CSV reader (columns by name, elevations off the DEM, bad files) and the
// profile fit (a linear profile recovered and continued beyond the samples, never falling).
#include <gtest/gtest.h>

#include "catchment/bedrock_fit.h"
#include "catchment/bedrock_samples.h"
#include "catchment/catchment.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {

using namespace catchment_testing;

// Map coordinates of the test DEM's west and north edges; the samples below are placed by offsets
// from them.
constexpr double kLeft = 500000;
constexpr double kTop = 5001000;

// A plane from 1000 m (west) to 3000 m (east) over 1000 m: elevation 1000 + 2 (x - kLeft).
Dem planeDem()
{
    TestRaster raster;
    // GDAL geotransform order: origin x, 10 m cell width, no rotation, origin y, no rotation, -10
    // m cell height. Rows therefore run south from kTop.
    raster.transform = {kLeft, 10, 0, kTop, 0, -10};
    auto dem = readDem(writeRaster(scratchFolder() / "bedrock_plane.tif", raster,
                                   [](double x, double) { return 1000 + 2 * (x - kLeft); }));
    EXPECT_TRUE(dem) << dem.error().describe();
    return std::move(dem.value());
}

double linearAge(double elevation)
{
    // 20 Ma at 1000 m, rising 0.03 Ma per metre: 1450 m gives 33.5 Ma and 3000 m gives 80 Ma.
    return 20 + 0.03 * (elevation - 1000);
}

std::vector<BedrockSample> linearSamples(std::initializer_list<double> elevations)
{
    std::vector<BedrockSample> samples;
    // Every sample lies exactly on the line, so the fit must recover it whatever the weights. The
    // error 1 + elevation / 1000 (2.45 at 1450 m) only makes the weights unequal.
    for (const double elevation : elevations)
        samples.push_back({0, 0, elevation, linearAge(elevation), 1 + elevation / 1000});
    return samples;
}

TEST(BedrockFit, RecoversALinearProfileAndContinuesItBeyondTheSamples)
{
    const auto samples = linearSamples({1450, 1700, 1820, 2100, 2230});
    const std::vector<double> nodes{1000, 1200, 1500, 1900, 2300, 2700, 3000};
    // The nodes reach below the lowest sample (1450 m) and above the highest (2230 m), so 1000,
    // 1200, 2700 and 3000 m test the continuation.
    const BedrockFit fit = fitBedrockProfile(samples, nodes, {0, 200});
    ASSERT_EQ(fit.nodeAges.size(), nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        EXPECT_NEAR(fit.nodeAges[k], linearAge(nodes[k]), 1e-6) << nodes[k];
        // prof is each age as a percentage of the 0–200 axis: 1000 m gives 20 Ma, so 10.
        EXPECT_NEAR(fit.prof[k], linearAge(nodes[k]) / 200 * 100, 1e-6);
    }
    EXPECT_TRUE(fit.notices.empty());
}

// Samples at one elevation: the profile is their mean weighted by 1 / age_se², everywhere.
TEST(BedrockFit, WeightsAreTheInverseVariances)
{
    const std::vector<BedrockSample> samples{{0, 0, 1500, 50, 1}, {0, 0, 1500, 60, 2}};
    const BedrockFit fit = fitBedrockProfile(samples, std::vector<double>{1000, 1500, 2000}, {0, 100});
    for (const double age : fit.nodeAges)
        EXPECT_NEAR(age, (50 * 1 + 60 * 0.25) / 1.25, 1e-9);
}

// Ages falling with elevation: the best profile that never falls is flat at their mean.
TEST(BedrockFit, TheProfileNeverFallsWithElevation)
{
    std::vector<BedrockSample> samples;
    for (const double elevation : {1100.0, 1400.0, 1800.0, 2500.0})
        samples.push_back({0, 0, elevation, 100 - 0.01 * elevation, 1});
    const BedrockFit fit = fitBedrockProfile(samples, std::vector<double>{1000, 1500, 2000, 2500, 3000}, {0, 100});
    const double mean = 100 - 0.01 * (1100 + 1400 + 1800 + 2500) / 4;
    for (const double age : fit.nodeAges)
        EXPECT_NEAR(age, mean, 1e-6);
}

// A steep young profile whose straight continuation would fall below 0 Ma is held at 0.
TEST(BedrockFit, AgesStayAtOrAboveZero)
{
    std::vector<BedrockSample> samples;
    for (const double elevation : {2000.0, 2500.0})
        samples.push_back({0, 0, elevation, 0.01 * (elevation - 1900), 0.1});
    const BedrockFit fit = fitBedrockProfile(samples, std::vector<double>{1000, 2000, 2500, 3000}, {0, 100});
    EXPECT_GE(fit.nodeAges.front(), 0);
    EXPECT_NEAR(fit.nodeAges[1], 1, 0.05);
    EXPECT_NEAR(fit.nodeAges[2], 6, 0.05);
}

// Nodes at one elevation (a flat part of the curve) get one age.
TEST(BedrockFit, NodesAtOneElevationShareTheirAge)
{
    const auto samples = linearSamples({1200, 1800, 2600});
    // The first two nodes share 1000 m, and the node at 3000 m must still give 80 Ma.
    const BedrockFit fit = fitBedrockProfile(samples, std::vector<double>{1000, 1000, 2000, 3000}, {0, 200});
    EXPECT_DOUBLE_EQ(fit.nodeAges[0], fit.nodeAges[1]);
    EXPECT_NEAR(fit.nodeAges[3], linearAge(3000), 1e-6);
}

TEST(BedrockFit, AgesOutsideTheAxisWidenIt)
{
    const auto samples = linearSamples({1000, 3000});
    // Ages of 20 and 80 Ma lie outside the 40–60 axis, so the axis becomes 20–80. prof then runs
    // from 0 at the youngest node to 100 at the oldest.
    const BedrockFit fit = fitBedrockProfile(samples, std::vector<double>{1000, 2000, 3000}, {40, 60});
    EXPECT_DOUBLE_EQ(fit.axis.young, 20);
    EXPECT_DOUBLE_EQ(fit.axis.old, 80);
    ASSERT_EQ(fit.notices.size(), 1u);
    EXPECT_NE(fit.notices.front().find("widens it to 20-80 Ma"), std::string::npos) << fit.notices.front();
    EXPECT_NEAR(fit.prof.front(), 0, 1e-9);
    EXPECT_NEAR(fit.prof.back(), 100, 1e-9);
}

TEST(BedrockSamples, ReadColumnsByNameAndElevationsOffTheDem)
{
    const Dem dem = planeDem();
    // x 500105: 1000 + 2 x 105 = 1210 m on the plane; the second row gives its own elevation.
    const auto path = writeText(scratchFolder() / "samples.csv",
                                "Age,age_se,X,Y,elevation\n"
                                "12.5,0.5,500105,5000500,\n"
                                "\"30\", 2 ,500800,5000300,2500\n\n");
    const auto read = readBedrockSamples(path, dem);
    ASSERT_TRUE(read) << read.error().describe();
    const auto& samples = read.value().samples;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_NEAR(samples[0].elevation, 1210, 1e-3);
    EXPECT_DOUBLE_EQ(samples[0].age, 12.5);
    EXPECT_DOUBLE_EQ(samples[0].ageSe, 0.5);
    EXPECT_DOUBLE_EQ(samples[1].elevation, 2500);
    EXPECT_DOUBLE_EQ(samples[1].x, 500800);
    // No warnings: the DEM fills the first row's empty elevation without notice.
    EXPECT_TRUE(read.value().warnings.empty());
}

// A sample beyond the DEM's edge that gives its own elevation is kept, and a warning names it.
TEST(BedrockSamples, ASampleOffTheDemWithItsOwnElevationIsKeptWithAWarning)
{
    const auto path = writeText(scratchFolder() / "off_dem.csv",
                                "x,y,elevation,age,age_se\n500105,5000500,1200,12.5,0.5\n400000,5000500,2500,30,2\n");
    const auto read = readBedrockSamples(path, planeDem());
    ASSERT_TRUE(read) << read.error().describe();
    ASSERT_EQ(read.value().samples.size(), 2u);
    EXPECT_DOUBLE_EQ(read.value().samples[1].elevation, 2500);
    ASSERT_EQ(read.value().warnings.size(), 1u);
    EXPECT_EQ(read.value().warnings[0], "the bedrock sample of line 3 of " + path
                                            + " lies outside the DEM or on its NODATA area: its "
                                              "own elevation is taken");
}

// Below 0 m, where the model's curves start, whether the file or the DEM gives the elevation.
TEST(BedrockSamples, AnElevationOffTheDemBelowSeaLevelIsRefused)
{
    // A 2 × 2 grid with every cell at -5 m, built in memory. The sample at 500010, 5000990 falls
    // inside it and gives no elevation of its own, so the DEM's -5 m is checked.
    Dem dem;
    dem.grid.columns = 2;
    dem.grid.rows = 2;
    dem.grid.transform = {kLeft, 10, 0, kTop, 0, -10};
    dem.elevation.assign(4, -5);
    const auto path = writeText(scratchFolder() / "below_sea.csv", "x,y,age,age_se\n500010,5000990,3,1\n");
    const auto read = readBedrockSamples(path, dem);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().line, 2);
    // The reason names the DEM as the source of the value, unlike below_sea_level in the table
    // below, where the file gives -5.
    EXPECT_EQ(read.error().reason, "the DEM gives the sample -5 m: elevation must be from 0 to 9000 m");
}

TEST(BedrockSamples, LongitudeAndLatitudeAreTransformed)
{
    const Dem dem = planeDem();
    // EPSG 32633 is WGS 84 / UTM zone 33N. The traditional GIS order makes Transform take and give
    // longitude first, matching the lon,lat columns.
    OGRSpatialReference utm;
    utm.importFromEPSG(32633);
    OGRSpatialReference lonLat;
    lonLat.SetWellKnownGeogCS("WGS84");
    lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> toLonLat(OGRCreateCoordinateTransformation(&utm, &lonLat));
    double x = 500305;
    double y = 5000505;
    ASSERT_TRUE(toLonLat->Transform(1, &x, &y));
    char line[200];
    // Nine decimals of a degree keep the round trip well inside the 1e-3 m check. The reader must
    // turn lon and lat back into the DEM's x and y; on the plane, x 500305 gives 1000 + 2 × 305 =
    // 1610 m.
    std::snprintf(line, sizeof line, "lon,lat,age,age_se\n%.9f,%.9f,10,1\n", x, y);
    const auto samples = readBedrockSamples(writeText(scratchFolder() / "lonlat.csv", line), dem);
    ASSERT_TRUE(samples) << samples.error().describe();
    EXPECT_NEAR(samples.value().samples[0].x, 500305, 1e-3);
    EXPECT_NEAR(samples.value().samples[0].elevation, 1610, 1e-2);
}

struct BadCsv {
    std::string name;
    std::string content;
    int line;
    std::string reason;
};

// gtest prints a test parameter with this function, so failing cases show their name instead of a
// dump of bytes.
void PrintTo(const BadCsv& bad, std::ostream* os)
{
    *os << bad.name;
}

// The file written and read: refused, naming the file, the line and the reason.
template <class Read>
void expectRefused(const BadCsv& bad, const std::string& fileName, Read read)
{
    // Each case writes its own file name, so the path in the error can be compared with the one
    // written.
    const auto path = writeText(scratchFolder() / fileName, bad.content);
    const auto samples = read(path);
    ASSERT_FALSE(samples);
    EXPECT_EQ(samples.error().file, path);
    EXPECT_EQ(samples.error().line, bad.line);
    EXPECT_EQ(samples.error().reason, bad.reason);
}

class BadBedrockFiles : public ::testing::TestWithParam<BadCsv> {};

TEST_P(BadBedrockFiles, AreRefusedWithTheLineAndReason)
{
    expectRefused(GetParam(), GetParam().name + ".csv", [](const auto& path) { return readBedrockSamples(path, planeDem()); });
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBedrockFiles,
    ::testing::Values(
        BadCsv{"empty", "", 0, "the file is empty: a header line naming the columns is needed"},
        BadCsv{"no_position", "east,north,age,age_se\n1,2,3,4\n", 1,
               "the header names neither columns x and y (the DEM's coordinates) nor lon and lat"},
        BadCsv{"no_error", "x,y,age\n500100,5000500,3\n", 1, "the header names no column age_se"},
        BadCsv{"no_samples", "x,y,age,age_se\n", 0, "no samples below the header"},
        BadCsv{"text_age", "x,y,age,age_se\n500100,5000500,3,1\n500100,5000500,old,1\n", 3,
               "age is not a number: \"old\""},
        BadCsv{"short_row", "x,y,age,age_se\n500100,5000500,3\n", 2, "3 fields where the header names 4"},
        BadCsv{"zero_error", "x,y,age,age_se\n500100,5000500,3,0\n", 2, "age_se must be above 0 and at most 10000 Ma"},
        BadCsv{"negative_age", "x,y,age,age_se\n500100,5000500,-3,1\n", 2, "age must be from 0 to 10000 Ma"},
        BadCsv{"too_high", "x,y,elevation,age,age_se\n500100,5000500,1e308,3,1\n", 2,
               "elevation must be from 0 to 9000 m"},
        BadCsv{"below_sea_level", "x,y,elevation,age,age_se\n500100,5000500,-5,3,1\n", 2,
               "elevation must be from 0 to 9000 m"},
        BadCsv{"empty_age", "x,y,age,age_se\n500100,5000500,,1\n", 2, "age is empty"},
        BadCsv{"outside", "x,y,age,age_se\n400000,5000500,3,1\n", 2,
               "no elevation is given and the sample lies outside the DEM or on its NODATA area"},
        BadCsv{"latin1", "x,y,age,age_se\n500100,5000500,3,1 \xb1\n", 0, "the file is not UTF-8 text"}),
    [](const auto& info) { return info.param.name; });

// Without a DEM the file's own elevations are taken and the coordinates kept as written.
TEST(BedrockSamples, WithoutADemTheFileGivesTheElevations)
{
    const auto path = writeText(scratchFolder() / "own_elevations.csv",
                                "lon,lat,elevation,age,age_se\n14.5,46.7,1210,12.5,0.5\n\n14.6,46.8,2500,30,2\n");
    const auto samples = readBedrockSamples(path);
    ASSERT_TRUE(samples) << samples.error().describe();
    ASSERT_EQ(samples.value().size(), 2u);
    EXPECT_DOUBLE_EQ(samples.value()[0].x, 14.5);
    EXPECT_DOUBLE_EQ(samples.value()[0].elevation, 1210);
    EXPECT_DOUBLE_EQ(samples.value()[1].y, 46.8);
    EXPECT_DOUBLE_EQ(samples.value()[1].ageSe, 2);
    EXPECT_EQ(samples.value()[1].line, 4);
}

class BedrockFilesWithoutADem : public ::testing::TestWithParam<BadCsv> {};

// What the DEM would give is refused, and the rows are checked as with a DEM.
TEST_P(BedrockFilesWithoutADem, AreRefusedWithTheLineAndReason)
{
    expectRefused(GetParam(), GetParam().name + "_without_dem.csv", [](const auto& path) { return readBedrockSamples(path); });
}

INSTANTIATE_TEST_SUITE_P(Cases, BedrockFilesWithoutADem,
    ::testing::Values(
        BadCsv{"no_elevation_column", "x,y,age,age_se\n500100,5000500,3,1\n", 1,
               "the header names no column elevation, which samples need without a DEM"},
        BadCsv{"empty_elevation", "x,y,elevation,age,age_se\n1,2,900,3,1\n1,2,,3,1\n", 3,
               "elevation is empty, which a sample needs without a DEM"},
        BadCsv{"text_age", "x,y,elevation,age,age_se\n1,2,,3,1\n1,2,900,old,1\n", 3, "age is not a number: \"old\""},
        BadCsv{"below_sea_level", "x,y,elevation,age,age_se\n1,2,-5,3,1\n", 2, "elevation must be from 0 to 9000 m"}),
    [](const auto& info) { return info.param.name; });

// The whole way: a catchment on the plane, samples on a linear profile with elevations off the
// DEM, the fit at the catchment's node elevations.
TEST(BedrockSamples, ALinearProfileIsRecoveredAtTheCatchmentsNodes)
{
    const Dem dem = planeDem();
    std::string csv = "x,y,age,age_se\n";
    // Offsets of 205, 415, 555 and 705 m give 1410, 1830, 2110 and 2410 m on the plane, with ages
    // of 32.3, 44.9, 53.3 and 62.3 Ma. The file has no elevation column, so every elevation comes
    // off the DEM.
    for (const double x : {500205.0, 500415.0, 500555.0, 500705.0})
        csv += std::to_string(x) + ",5000500," + std::to_string(linearAge(1000 + 2 * (x - kLeft))) + ",0.5\n";
    const auto samples = readBedrockSamples(writeText(scratchFolder() / "linear.csv", csv), dem);
    ASSERT_TRUE(samples) << samples.error().describe();
    const auto curve = catchmentCurve(dem, wholeRaster(dem), nullptr);
    ASSERT_TRUE(curve);
    const auto elevations = nodeElevations(curve.value(), false);
    const BedrockFit fit = fitBedrockProfile(samples.value().samples, elevations, {0, 100});
    // Nodes outside 1410–2410 m are reached only by continuing the line.
    ASSERT_EQ(fit.nodeAges.size(), 11u);
    for (std::size_t k = 0; k < elevations.size(); ++k)
        EXPECT_NEAR(fit.nodeAges[k], linearAge(elevations[k]), 1e-4) << elevations[k];
}

}  // namespace
}  // namespace kelvara
