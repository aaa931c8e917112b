// The weighted elevation curve against closed forms: a tilted plane (uniform elevations) and a
// cone (area above h ∝ (1 − h/H)²), weights, cells below sea level, and the model's nodes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <numbers>

#include "catchment/catchment.h"
#include "catchment/weight_raster.h"
#include "model/nodes.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {

using namespace catchment_testing;

// A plane rising eastwards from `low` to `high` metres over 1000 columns of 2 m by 50 rows.
TestRaster planeRaster()
{
    TestRaster raster;
    raster.columns = 1000;
    raster.rows = 50;
    raster.transform = {500000, 2, 0, 5000000, 0, -2};
    return raster;
}

std::string writePlane(const std::string& name, double low, double high)
{
    return writeRaster(scratchFolder() / name, planeRaster(),
                       [low, high](double x, double) { return low + (x - 500000) / 2000 * (high - low); });
}

Catchment loaded(const CatchmentRequest& request)
{
    auto catchment = loadCatchment(request);
    EXPECT_TRUE(catchment) << catchment.error().describe();
    return catchment ? std::move(catchment.value()) : Catchment{};
}

TEST(CatchmentCurve, APlaneHasLinearPercentiles)
{
    const Catchment catchment = loaded({writePlane("plane.tif", 1000, 3000), WholeRaster{}});
    const CatchmentCurve& curve = catchment.curve;
    EXPECT_EQ(curve.cells, 50000u);
    EXPECT_NEAR(curve.areaKm2, 0.2, 1e-12);
    EXPECT_NEAR(curve.elevMin, 1001, 1e-3);
    EXPECT_NEAR(curve.elevMax, 2999, 1e-3);
    EXPECT_NEAR(curve.elevMean, 2000, 1e-3);
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_NEAR(curve.quantiles[static_cast<std::size_t>(percent)], 1000 + 20 * percent, 2.0) << percent;
    EXPECT_EQ(curve.elevAxisMax, 3000);
    EXPECT_TRUE(catchment.warnings.empty());
    EXPECT_FALSE(curve.areaOnly);
}

TEST(CatchmentCurve, TheReferenceHypsometryIsAnElevationFile)
{
    const Catchment catchment = loaded({writePlane("plane_rows.tif", 1000, 3000), WholeRaster{}});
    const ElevationFile& file = catchment.curve.reference;
    const Hypsometry& rows = file.hypsometry;
    // 1001..2999 m in rows of 2 m: the first width of 1, 2, 5 × 10^k that needs at most 1000 rows.
    ASSERT_EQ(rows.HypsoN, 1000);
    EXPECT_DOUBLE_EQ(rows.HypsoElev[1], 1001);
    EXPECT_DOUBLE_EQ(rows.HypsoElev[1000], 2999);
    EXPECT_NEAR(rows.HypsoCum[1000], 100, 1e-9);
    EXPECT_NEAR(rows.HypsoFreq[500], 0.1, 1e-9);
    EXPECT_EQ(file.maxCaption, "3000");
    EXPECT_EQ(file.fileTitle, "plane_rows.tif");
    EXPECT_DOUBLE_EQ(file.HypsoElevMax, 2999);
    EXPECT_NEAR(rows.HypsoX[1000], 2999.0 / 3000 * layout::pictElev.width, 1e-9);
    EXPECT_NEAR(rows.HypsoCumY[1000], 0, 1e-9);
}

// A cone of height H and radius R: the share of area below h is 1 − (1 − h/H)², so the elevation
// at cumulative p is H (1 − √(1 − p)), the mean H/3 and the area π R².
TEST(CatchmentCurve, AConeFollowsItsClosedForm)
{
    constexpr double H = 1000;
    constexpr double R = 200;
    TestRaster raster;
    raster.columns = 401;
    raster.rows = 401;
    raster.transform = {-200.5, 1, 0, 200.5, 0, -1};
    raster.noData = -9999;
    const auto path = writeRaster(scratchFolder() / "cone.tif", raster, [](double x, double y) {
        const double r = std::hypot(x, y);
        return r <= R ? H * (1 - r / R) : std::nan("");
    });
    const Catchment catchment = loaded({path, WholeRaster{}});
    const CatchmentCurve& curve = catchment.curve;
    EXPECT_NEAR(curve.areaKm2, std::numbers::pi * R * R / 1e6, 0.005 * curve.areaKm2);
    EXPECT_NEAR(curve.elevMean, H / 3, 0.005 * H / 3);
    for (int percent = 0; percent <= 95; ++percent) {
        const double p = percent / 100.0;
        EXPECT_NEAR(curve.quantiles[static_cast<std::size_t>(percent)], H * (1 - std::sqrt(1 - p)), 0.01 * H) << percent;
    }
    EXPECT_LE(curve.reference.hypsometry.HypsoN, kMaxHypsoRows);
    // 1000 m rounds up, as an elevation file's highest elevation does.
    EXPECT_EQ(curve.elevAxisMax, 2000);
}

TEST(CatchmentCurve, NodesAreThePercentilesAtTheNodeLevels)
{
    const Catchment catchment = loaded({writePlane("plane_nodes.tif", 1000, 3000), WholeRaster{}});
    const CatchmentCurve& curve = catchment.curve;
    for (const bool seven : {true, false}) {
        const auto& nodes = seven ? curve.nodes7 : curve.nodes11;
        const auto slots = nodesInUse(seven);
        ASSERT_EQ(nodes.size(), slots.size());
        for (std::size_t k = 0; k < nodes.size(); ++k)
            EXPECT_DOUBLE_EQ(nodes[k], curve.quantiles[static_cast<std::size_t>(nodeLevel(slots[k]))] / 3000 * 100);
    }
    EXPECT_NEAR(curve.nodes7[3], 2000.0 / 3000 * 100, 0.1);
}

TEST(CatchmentCurve, CellsBelowSeaLevelCountAtZero)
{
    const Catchment catchment = loaded({writePlane("below_sea.tif", -1000, 1000), WholeRaster{}});
    const CatchmentCurve& curve = catchment.curve;
    EXPECT_DOUBLE_EQ(curve.elevMin, 0);
    // Within one of the fine bins the percentiles are read from.
    EXPECT_NEAR(curve.quantiles[25], 0, 1000.0 / 65536);
    EXPECT_NEAR(curve.quantiles[50], 0, 1000.0 / 65536);
    EXPECT_NEAR(curve.quantiles[75], 500, 2);
    EXPECT_NEAR(curve.elevMean, 250, 0.01);
    ASSERT_EQ(catchment.warnings.size(), 1u);
    EXPECT_EQ(catchment.warnings.front(), "25000 cells at or below 0 m count at 0 m");
}

// Erosion 0 on the lower half: only the upper half counts, while the plain area hypsometry keeps both.
TEST(CatchmentCurve, WeightsMultiplyTheCellAreas)
{
    const auto dem = writePlane("plane_weighted.tif", 1000, 3000);
    TestRaster coarse = planeRaster();
    coarse.columns = 100;
    coarse.rows = 5;
    coarse.transform = {500000, 20, 0, 5000000, 0, -20};
    const auto erosion = writeRaster(scratchFolder() / "erosion.tif", coarse,
                                     [](double x, double) { return x < 501000 ? 0.0 : 3.0; });
    const auto fertility = writeRaster(scratchFolder() / "fertility.tif", coarse, [](double, double) { return 0.5; });
    const Catchment catchment = loaded({dem, WholeRaster{}, erosion, fertility});
    const CatchmentCurve& curve = catchment.curve;
    // The bilinear ramp between the two halves is one coarse cell wide (10 m of elevation).
    EXPECT_NEAR(curve.elevMean, 2500, 6);
    EXPECT_NEAR(curve.quantiles[50], 2500, 6);
    EXPECT_NEAR(curve.quantiles[1], 2010, 6);
    ASSERT_TRUE(curve.areaOnly);
    EXPECT_NEAR(curve.areaOnly->hypsometry.HypsoCum[500], 50, 1e-9);
    EXPECT_NEAR(curve.reference.hypsometry.HypsoCum[495], 0, 1e-9);
    EXPECT_LT(curve.reference.hypsometry.HypsoCum[500], 0.5);
}

// A weight raster in longitude and latitude over a UTM DEM, reaching only its western part: cells
// it does not cover are left out with a notice, the others keep equal weights.
TEST(CatchmentCurve, WeightsAreReprojectedAndMissingOnesLeaveCellsOut)
{
    const auto dem = writePlane("plane_utm.tif", 1000, 3000);
    TestRaster lonLat;
    lonLat.epsg = 4326;
    lonLat.columns = 50;
    lonLat.rows = 20;
    // Around 15° E, 45.15° N, where the DEM lies; its eastern edge at 15.007° E (about 550 m east
    // of the plane's western edge) cuts the plane.
    lonLat.transform = {14.99, 0.00034, 0, 45.16, 0, -0.001};
    const auto erosion = writeRaster(scratchFolder() / "erosion_lonlat.tif", lonLat, [](double, double) { return 2.0; });
    const Catchment catchment = loaded({dem, WholeRaster{}, erosion, std::nullopt});
    const CatchmentCurve& curve = catchment.curve;
    EXPECT_GT(curve.cells, 5000u);
    EXPECT_LT(curve.cells, 50000u);
    ASSERT_FALSE(catchment.warnings.empty());
    EXPECT_EQ(catchment.warnings.front(), std::to_string(50000 - curve.cells) + " cells without a weight are left out");
    EXPECT_NEAR(curve.quantiles[100], curve.elevMax, 1e-9);
    EXPECT_LT(curve.elevMax, 2999);
}

// A weight cell without data leaves out the DEM cells whose centres lie in it, no more: one cell on
// the DEM's own grid, the 10 x 10 cells under it on a grid ten times coarser.
TEST(CatchmentCurve, AWeightCellWithoutDataLeavesOutOnlyTheCellsItHolds)
{
    const auto dem = writePlane("plane_holes.tif", 1000, 3000);
    for (const int factor : {1, 10}) {
        TestRaster weights = planeRaster();
        weights.columns /= factor;
        weights.rows /= factor;
        weights.transform[1] *= factor;
        weights.transform[5] *= factor;
        weights.noData = -1;
        const double holeX = 500000 + 2.0 * factor * 50;
        const double holeY = 5000000 - 2.0 * factor * 2;
        const auto path = writeRaster(scratchFolder() / ("weights_hole_" + std::to_string(factor) + ".tif"), weights,
                                      [&](double x, double y) {
                                          const bool hole = x > holeX && x < holeX + 2 * factor && y < holeY && y > holeY - 2 * factor;
                                          return hole ? std::nan("") : 1.0;
                                      });
        const Catchment catchment = loaded({dem, WholeRaster{}, path, std::nullopt});
        EXPECT_EQ(catchment.curve.cells, 50000u - factor * factor) << factor;
        ASSERT_FALSE(catchment.warnings.empty());
        EXPECT_EQ(catchment.warnings.front(), std::to_string(factor * factor) + " cells without a weight are left out");
    }
}

TEST(CatchmentCurve, RefusesAnEmptyCatchment)
{
    const auto dem = readDem(writePlane("plane_empty.tif", 1000, 3000));
    ASSERT_TRUE(dem);
    const auto curve = catchmentCurve(dem.value(), CellMask(dem.value().elevation.size(), false), nullptr);
    ASSERT_FALSE(curve);
    EXPECT_EQ(curve.error().reason, "the catchment holds no cell with an elevation and a weight");
}

TEST(CatchmentCurve, RefusesWeightsThatAddUpToZero)
{
    const auto dem = writePlane("plane_zero.tif", 1000, 3000);
    const auto erosion = writeRaster(scratchFolder() / "erosion_zero.tif", planeRaster(), [](double, double) { return 0.0; });
    const auto catchment = loadCatchment({dem, WholeRaster{}, erosion, std::nullopt});
    ASSERT_FALSE(catchment);
    EXPECT_EQ(catchment.error().reason, "the weights of the catchment's cells add up to 0");
}

struct BadWeights {
    std::string name;
    std::function<std::string(const std::filesystem::path&)> write;
    std::string reasonStart;
};

void PrintTo(const BadWeights& bad, std::ostream* os)
{
    *os << bad.name;
}

class BadWeightRasters : public ::testing::TestWithParam<BadWeights> {};

TEST_P(BadWeightRasters, AreRefusedWithTheirFileAndAReason)
{
    const BadWeights& bad = GetParam();
    const auto dem = writePlane("plane_" + bad.name + ".tif", 1000, 3000);
    const auto erosion = bad.write(scratchFolder() / ("erosion_" + bad.name));
    const auto catchment = loadCatchment({dem, WholeRaster{}, std::nullopt, erosion});
    ASSERT_FALSE(catchment);
    EXPECT_EQ(catchment.error().file, erosion);
    EXPECT_EQ(catchment.error().reason.substr(0, bad.reasonStart.size()), bad.reasonStart) << catchment.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWeightRasters,
    ::testing::Values(
        BadWeights{"negative",
                   [](const std::filesystem::path& path) {
                       return writeRaster(path, planeRaster(), [](double, double) { return -1.0; });
                   },
                   "negative weight -1: weights must be 0 or more"},
        BadWeights{"text",
                   [](const std::filesystem::path& path) { return writeText(path, "erosion rates to follow\n"); },
                   "not a raster GDAL can read"},
        BadWeights{"site_grid",
                   [](const std::filesystem::path& path) {
                       TestRaster raster = planeRaster();
                       raster.wkt = kSiteGridWkt;
                       return writeRaster(path, raster, [](double, double) { return 1.0; });
                   },
                   "the raster's coordinate system cannot be transformed to the DEM's"},
        BadWeights{"fifo",
                   [](const std::filesystem::path& path) {
                       ::mkfifo(path.c_str(), 0600);
                       return path.string();
                   },
                   "not a regular file"},
        // 30000 x 30000 cells of 2 cm, a few kilobytes on disk: the part under the plane's western
        // 600 m is 30000 x 5000 cells and more.
        BadWeights{"sparse_fine",
                   [](const std::filesystem::path& path) {
                       TestRaster sparse = sparseRaster();
                       sparse.transform = {500000, 0.02, 0, 5000000, 0, -0.02};
                       return writeRaster(path, sparse, [](double, double) { return 1.0; });
                   },
                   "the part of the raster that covers the DEM has 30000 x 50"}),
    [](const auto& info) { return info.param.name; });

// Of a large weight raster only the part under the DEM is read: 30000 x 30000 cells of 2 m, sparse
// but for the block under the plane, where the weight rises eastwards.
TEST(CatchmentCurve, OnlyThePartOfAWeightRasterUnderTheDemIsRead)
{
    const auto dem = readDem(writePlane("plane_under_sparse.tif", 1000, 3000));
    ASSERT_TRUE(dem) << dem.error().describe();
    TestRaster sparse = sparseRaster();
    sparse.transform = {499000, 2, 0, 5001000, 0, -2};
    sparse.written = std::array{400, 400, 1200, 250};
    const auto weight = [](double x, double) { return 1 + (x - 500000) / 1000; };
    const auto path = writeRaster(scratchFolder() / "erosion_sparse.tif", sparse, weight);
    const auto weights = resampleWeights(path, dem.value().grid);
    ASSERT_TRUE(weights) << weights.error().describe();
    const RasterGrid& grid = dem.value().grid;
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 20}, std::pair{500, 25}, std::pair{999, 49}}) {
        const GridPoint centre = grid.cellCentre(column, row);
        EXPECT_NEAR(weights.value()[grid.index(column, row)], weight(centre.x, centre.y), 1e-5) << column << ", " << row;
    }
}

}  // namespace
}  // namespace kelvara
