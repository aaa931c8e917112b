// Areas on the ellipsoid against a numerical integration of its area element, M N cos φ dφ dλ,
// at the equator, 45° and 70°, for the formula and for the cells of a DEM in longitude and latitude.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catchment/dem.h"
#include "catchment/ellipsoid_area.h"
#include "synthetic_rasters.h"

namespace kelvara {
namespace {
namespace ellipsoid_area_test {

using namespace catchment_testing;

constexpr double kWgs84SemiMajor = 6378137;
constexpr double kWgs84Flattening = 1 / 298.257223563;
constexpr double kRadian = std::numbers::pi / 180;

// Simpson's rule over the latitudes of M(φ) N(φ) cos φ, the meridian and prime vertical radii of
// curvature, times the span of longitude.
double integratedArea(double semiMajor, double flattening, double south, double north, double longitudes)
{
    const double e2 = flattening * (2 - flattening);
    const auto element = [&](double latitude) {
        const double w2 = 1 - e2 * std::sin(latitude) * std::sin(latitude);
        const double meridian = semiMajor * (1 - e2) / std::pow(w2, 1.5);
        const double primeVertical = semiMajor / std::sqrt(w2);
        return meridian * primeVertical * std::cos(latitude);
    };
    constexpr int kSteps = 2000;
    const double h = (north - south) / kSteps;
    double sum = element(south) + element(north);
    for (int i = 1; i < kSteps; ++i)
        sum += (i % 2 == 1 ? 4 : 2) * element(south + i * h);
    return sum * h / 3 * longitudes;
}

struct Quadrangle {
    double south;
    double north;
};

class EllipsoidAreas : public ::testing::TestWithParam<Quadrangle> {};

TEST_P(EllipsoidAreas, MatchTheIntegratedAreaElement)
{
    const double south = GetParam().south * kRadian;
    const double north = GetParam().north * kRadian;
    const double longitudes = 0.1 * kRadian;
    const double expected = integratedArea(kWgs84SemiMajor, kWgs84Flattening, south, north, longitudes);
    EXPECT_NEAR(ellipsoidQuadrangleArea(kWgs84SemiMajor, kWgs84Flattening, south, north, longitudes), expected, 1e-10 * expected);
    EXPECT_NEAR(ellipsoidQuadrangleArea(kWgs84SemiMajor, kWgs84Flattening, north, south, -longitudes), expected, 1e-10 * expected);
    // A sphere: R² Δλ (sin φ₂ − sin φ₁).
    const double sphere = integratedArea(6371000, 0, south, north, longitudes);
    EXPECT_NEAR(ellipsoidQuadrangleArea(6371000, 0, south, north, longitudes), sphere, 1e-10 * sphere);
}

INSTANTIATE_TEST_SUITE_P(Latitudes, EllipsoidAreas,
    ::testing::Values(Quadrangle{-0.05, 0.05}, Quadrangle{44.95, 45.05}, Quadrangle{69.95, 70.05}, Quadrangle{0, 70}),
    [](const auto& info) { return "from_" + std::to_string(static_cast<int>(info.param.south * 100 + 5000)); });

// A DEM in WGS 84 longitude and latitude: its cells measured on the WGS 84 ellipsoid, 0.74 % more
// at 70° N than on the sphere of the same area.
TEST(EllipsoidAreas, TheCellsOfAGeographicDemAreOnItsEllipsoid)
{
    TestRaster raster;
    raster.columns = 4;
    raster.rows = 3;
    raster.epsg = 4326;
    raster.transform = {10, 0.1, 0, 70.05, 0, -0.1};
    const auto dem = readDem(writeRaster(scratchFolder() / "wgs84_70n.tif", raster, [](double, double) { return 100; }));
    ASSERT_TRUE(dem) << dem.error().describe();
    const RasterGrid& grid = dem.value().grid;
    for (int row = 0; row < grid.rows; ++row) {
        const double north = (70.05 - 0.1 * row) * kRadian;
        const double expected = integratedArea(kWgs84SemiMajor, kWgs84Flattening, north - 0.1 * kRadian, north, 0.1 * kRadian);
        EXPECT_NEAR(grid.cellArea(row), expected, 1e-9 * expected) << row;
    }
    const double onSphere = integratedArea(kEarthRadiusMetres, 0, 69.95 * kRadian, 70.05 * kRadian, 0.1 * kRadian);
    EXPECT_NEAR(grid.cellArea(0) / onSphere - 1, 0.0074, 0.0002);
}

}  // namespace ellipsoid_area_test
}  // namespace
}  // namespace kelvara
