// kelvara-cli catchment, run as a program on the demo catchment of share/ and on inputs it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::expectFailure;

const std::string kDem = joinPath(programFolder(), "demo-catchment-dem.tif");
const std::string kOutline = joinPath(programFolder(), "demo-catchment-outline.geojson");
const std::string kBedrock = joinPath(programFolder(), "demo-catchment-bedrock.csv");

// The demo's bedrock ages follow 5 Ma at 800 m and 1.2 Ma more per 100 m.
double demoProfile(double metres)
{
    // Worked example: at 1500 m, 5 + 0.012 × 700 gives 13.4 Ma, where 0.012 is the 1.2 Ma per 100
    // m.
    return 5 + 0.012 * (metres - 800);
}

TEST(CatchmentCommand, TheOutlinedValleyWithItsBedrockProfile)
{
    // cliJson fails the test if the run exits non-zero or writes to stderr, and then returns an
    // empty object, which the next assertion catches before any key is read.
    const auto json = cliJson("catchment", kDem + " --outline " + kOutline + " --bedrock " + kBedrock);
    ASSERT_FALSE(json.empty());
    EXPECT_GT(json["cells"].get<int>(), 10000);
    // Each cell counts as 900 m², so 20000 cells give 18 km².
    EXPECT_NEAR(json["area_km2"].get<double>(), json["cells"].get<double>() * 900 / 1e6, 1e-9);
    const auto& quantiles = json["quantiles"];
    // There is one quantile per percent from 0 to 100, so the two ends must equal the minimum and
    // maximum elevations.
    ASSERT_EQ(quantiles.size(), 101u);
    EXPECT_EQ(quantiles[0], json["elev_min"]);
    EXPECT_EQ(quantiles[100], json["elev_max"]);
    for (std::size_t i = 1; i < quantiles.size(); ++i)
        EXPECT_GE(quantiles[i].get<double>(), quantiles[i - 1].get<double>());
    EXPECT_GT(json["elev_mean"].get<double>(), json["elev_min"].get<double>());
    EXPECT_EQ(json["elev_axis_max"], 3000);
    ASSERT_EQ(json["elev_nodes"].size(), 7u);
    // Nodes are percentages of the 3000 m axis, and with 7 nodes index 3 sits at the median: a
    // median of 1500 m gives node 50.
    EXPECT_DOUBLE_EQ(json["elev_nodes"][3].get<double>(), quantiles[50].get<double>() / 3000 * 100);

    ASSERT_EQ(json["bedrock"].size(), 14u);
    EXPECT_EQ(json["bedrock"][0]["age"], 30.03);
    ASSERT_EQ(json["prof_ages"].size(), 7u);
    ASSERT_EQ(json["prof"].size(), 7u);
    const double young = json["young"].get<double>();
    const double old = json["old"].get<double>();
    for (std::size_t k = 0; k < 7; ++k) {
        const double age = json["prof_ages"][k].get<double>();
        // Turns a node's percentage of the 3000 m axis back into metres: node 50 × 30 gives 1500
        // m.
        const double metres = json["elev_nodes"][k].get<double>() * 30;
        // The age read at each node need only lie within 0.5 Ma of the demo's straight-line
        // profile.
        EXPECT_NEAR(age, demoProfile(metres), 0.5) << metres;
        // prof holds each age as a percentage of the young-to-old axis: on an axis of 0-200 Ma, 30
        // Ma gives 15.
        EXPECT_NEAR(json["prof"][k].get<double>(), (age - young) / (old - young) * 100, 1e-9);
    }
    // The default axis of 100-200 Ma is widened to hold the ages of 5-30 Ma.
    EXPECT_EQ(young, 0);
    // The widened axis is the only warning expected, so any other warning for the demo inputs
    // fails here.
    ASSERT_EQ(json["warnings"].size(), 1u);
    EXPECT_NE(json["warnings"][0].get<std::string>().find("widens it to 0-200 Ma"), std::string::npos);
}

TEST(CatchmentCommand, AWatershedFromAnOutletWithElevenLayers)
{
    // With no outline and no outlet the whole DEM of 40000 cells is taken, which bounds the
    // watershed's count from above.
    const auto whole = cliJson("catchment", kDem);
    const auto json = cliJson("catchment", kDem + " --outlet 401815,5194015 --layers 11 --young 0 --old 50");
    ASSERT_FALSE(json.empty());
    EXPECT_GT(json["cells"].get<int>(), 5000);
    EXPECT_LT(json["cells"].get<int>(), whole["cells"].get<int>());
    EXPECT_EQ(whole["cells"], 40000);
    EXPECT_EQ(json["elev_nodes"].size(), 11u);
    EXPECT_EQ(json["outlet"].size(), 2u);
    EXPECT_EQ(json["young"], 0);
    EXPECT_EQ(json["old"], 50);
    // This run gives --young and --old but no --bedrock, and its output carries no profile.
    EXPECT_FALSE(json.contains("prof"));
}

// A sample at -5 m is refused by the catchment and the fit alike; one beyond the DEM's edge with
// its own elevation is kept, and the warning names it.
TEST(CatchmentCommand, BedrockSamplesBelowSeaLevelAreRefusedAndThoseOffTheDemNamed)
{
    const auto belowSea = (cli_testing::scratchFolder() / "below_sea.csv").string();
    // The sample is on the file's second line, after the header, which is why the refusal names
    // ":2:".
    std::ofstream(belowSea) << "x,y,elevation,age,age_se\n401000,5196000,-5,10,1\n";
    const std::string refusal = belowSea + ":2: elevation must be from 0 to 9000 m";
    expectFailure({"catchment", kDem + " --bedrock " + belowSea, 1, "kelvara-cli catchment: " + refusal});
    // The fit command reads the same file against the same DEM and must refuse it with the same
    // words.
    expectFailure({"fit", joinPath(programFolder(), "pop-207.zir") + " --bedrock " + belowSea + " --dem " + kDem, 1,
                   "kelvara-cli fit: " + refusal});

    const auto offDem = (cli_testing::scratchFolder() / "off_dem.csv").string();
    std::ofstream(offDem) << "x,y,elevation,age,age_se\n401000,5196000,1500,10,1\n410000,5196000,2500,30,1\n";
    const auto json = cliJson("catchment", kDem + " --bedrock " + offDem);
    ASSERT_EQ(json["bedrock"].size(), 2u);
    EXPECT_EQ(json["bedrock"][1]["elevation"], 2500);
    ASSERT_FALSE(json["warnings"].empty());
    EXPECT_EQ(json["warnings"][0], "the bedrock sample of line 3 of " + offDem
                                       + " lies outside the DEM or on its NODATA area: its own "
                                         "elevation is taken");
}

// A vertex at 1e307 m east: the polygon is cut at the DEM's edge, and covers all of it.
TEST(CatchmentCommand, AnOutlineWithAFarOffVertexIsCutAtTheDemsEdge)
{
    const auto outline = (cli_testing::scratchFolder() / "far_vertex.geojson").string();
    // The CRS is named in the GeoJSON's crs member, and the expected 40000 cells equal the whole
    // DEM's count from the test above.
    std::ofstream(outline) << R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::32632"}},)"
                              R"("features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":)"
                              R"([[[400000,5190000],[1e307,5195000],[400000,5200000],[400000,5190000]]]}}]})";
    const auto json = cliJson("catchment", kDem + " --outline " + outline);
    EXPECT_EQ(json["cells"], 40000);
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode writes the text byte for byte, with no translation of line ends.
    std::ofstream(path, std::ios::binary) << text;
}

// Inputs the table below refuses, made in the scratch folder before its cases run.
const auto kBadInputs = cli_testing::scratchFolder() / "bad-inputs";
// The file is named .tif but is made a FIFO in SetUpTestSuite, so its refusal must rest on the
// file's kind and not on its name.
const std::string kFifo = (kBadInputs / "dem.tif").string();
const std::string kHugeGrid = (kBadInputs / "huge.asc").string();
const std::string kPolarGrid = (kBadInputs / "polar.asc").string();

// A grid that declares 90 million cells (360 MB as float) but holds two rows fails where its values
// end, within an address space far smaller than what it declares: nothing of that size is allocated.
TEST(CatchmentCommand, AShortGridFailsAtItsLastRowWithoutAllocatingWhatItDeclares)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
    const auto path = (cli_testing::scratchFolder() / "tall.asc").string();
    std::string rows;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 10000; ++column)
            rows += "1 ";
        rows += "\n";
    }
    // The header declares 10000 × 9000 = 90 million cells but only two rows follow, so the error
    // must name row 3, the first one missing.
    writeFile(path, "ncols 10000\nnrows 9000\nxllcorner 0\nyllcorner 0\ncellsize 1\n" + rows);
    // ulimit -v takes kilobytes, so the run is held to about 300 MB of address space, below the
    // 360 MB a float array of the declared size needs.
    const auto run = cli_testing::runCli("catchment", path, "", "ulimit -v 300000;");
    EXPECT_EQ(run.status, 1);
    // Only the start of the message is compared, because the text inside the parentheses is not
    // fixed by this test.
    const std::string expected = "kelvara-cli catchment: " + path + ": the raster cannot be read from row 3 (";
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
}

class CatchmentFailures : public testing::TestWithParam<CliFailure> {
protected:
    // This runs once, before any case of the table, because several cases read these files; mkfifo
    // makes a named pipe at kFifo.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(kBadInputs);
        ::mkfifo(kFifo.c_str(), 0600);
        // The header declares 25000 × 25000 cells but only three values follow, so the expected
        // refusal rests on the declared size alone.
        writeFile(kHugeGrid, "ncols 25000\nnrows 25000\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n1 2 3\n");
        // Longitude and latitude (the .prj beside it) from 80° to 100° N.
        writeFile(kPolarGrid, "ncols 2\nnrows 2\nxllcorner 10\nyllcorner 80\ncellsize 10\n1 2\n3 4\n");
        // This .prj gives polar.asc WGS 84 longitude and latitude, and a yllcorner of 80 plus 2
        // rows of 10° reaches 100°.
        writeFile(kBadInputs / "polar.prj", R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],)"
                                            R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]])");
    }
};

TEST_P(CatchmentFailures, FailWithAReason)
{
    // expectFailure checks the exit status, that stdout is empty, and only the first line of
    // stderr.
    expectFailure(GetParam());
}

// Status 2 marks a wrong command line, and status 1 marks inputs that were given but cannot be
// used.
INSTANTIATE_TEST_SUITE_P(Inputs, CatchmentFailures,
    testing::Values(CliFailure{"catchment", "", 2, "kelvara-cli catchment: give exactly one DEM"},
        CliFailure{"catchment", kDem + " --outline " + kOutline + " --outlet 1,2", 2,
                   "kelvara-cli catchment: give at most one of --outline, --outlet and --outlet-lonlat"},
        CliFailure{"catchment", kDem + " --outlet 1,2,3", 2, "kelvara-cli catchment: --outlet needs two numbers, as X,Y"},
        CliFailure{"catchment", kDem + " --seed 3", 2, "kelvara-cli catchment: --seed has no meaning here"},
        CliFailure{"catchment", kBedrock, 1, "kelvara-cli catchment: " + kBedrock + ": not a raster GDAL can read"},
        CliFailure{"catchment", kDem + " --outlet 0,0", 1,
                   "kelvara-cli catchment: " + kDem + ": the outlet (0, 0) lies outside the DEM"},
        CliFailure{"catchment", kDem + " --outline " + kBedrock, 1,
                   "kelvara-cli catchment: " + kBedrock + ": the outline holds no polygon"},
        CliFailure{"catchment", kDem + " --bedrock " + kOutline, 1,
                   "kelvara-cli catchment: " + kOutline
                       + ":1: the header names neither columns x and y (the DEM's coordinates) nor lon and lat"},
        CliFailure{"catchment", kFifo, 1, "kelvara-cli catchment: " + kFifo + ": not a regular file (a FIFO, device or socket)"},
        CliFailure{"catchment", kDem + " --outline " + kFifo, 1,
                   "kelvara-cli catchment: " + kFifo + ": not a regular file (a FIFO, device or socket)"},
        CliFailure{"catchment", kDem + " --erosion " + kFifo, 1,
                   "kelvara-cli catchment: " + kFifo + ": not a regular file (a FIFO, device or socket)"},
        CliFailure{"catchment", kHugeGrid, 1,
                   "kelvara-cli catchment: " + kHugeGrid + ": the raster has 25000 x 25000 = 625000000 cells, more than "
                   "the 100000000 Kelvara reads: crop or resample it first"},
        CliFailure{"catchment", kPolarGrid, 1,
                   "kelvara-cli catchment: " + kPolarGrid
                       + ": the geographic DEM reaches from latitude 80° to 100°, beyond the poles at ±90°"}));

}  // namespace
}  // namespace kelvara
