// Writes the demo catchment of share/: a DEM of two valleys draining south (UTM zone 32 N, 200 x 200
// cells of 30 m), an outline of the western valley and bedrock ages on a linear age-elevation
// profile. Run as `make-demo-catchment FOLDER`; the same files come out every time.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "synthetic_rasters.h"

namespace {

using namespace kelvara::catchment_testing;

constexpr double kLeft = 400000;
constexpr double kTop = 5200000;
constexpr double kCell = 30;
constexpr int kCells = 200;

// 9 m down per row southwards, 7 m up per column away from the floors at columns 60 and 145, and
// gentle bumps (some closed hollows among them, which the watershed fills).
double elevation(double x, double y)
{
    const double column = (x - kLeft) / kCell - 0.5;
    const double row = (kTop - y) / kCell - 0.5;
    const double fromFloor = std::min(std::abs(column - 60), std::abs(column - 145));
    return 800 + 9 * (kCells - 1 - row) + 7 * fromFloor + 25 * std::sin(column / 7) * std::sin(row / 11);
}

// The profile the bedrock ages follow: 5 Ma at 800 m, 1.2 Ma older per 100 m.
double profileAge(double metres)
{
    return 5 + 0.012 * (metres - 800);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-demo-catchment FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    TestRaster raster;
    raster.columns = kCells;
    raster.rows = kCells;
    raster.transform = {kLeft, kCell, 0, kTop, 0, -kCell};
    raster.epsg = 32632;
    raster.noData = -9999;
    raster.creationOptions = {"COMPRESS=DEFLATE", "PREDICTOR=3", "TILED=YES", "BLOCKXSIZE=128", "BLOCKYSIZE=128"};
    writeRaster(folder / "demo-catchment-dem.tif", raster, elevation);

    const auto at = [](double column, double row) {
        return std::array<double, 2>{kLeft + column * kCell, kTop - row * kCell};
    };
    writePolygons(folder / "demo-catchment-outline.geojson",
                  {{{at(8, 6), at(60, 2), at(100, 10), at(103, 120), at(90, 196), at(60, 199), at(30, 190), at(4, 110)}}},
                  32632);

    std::string csv = "x,y,elevation,age,age_se\n";
    for (int i = 0; i < 14; ++i) {
        const double column = 10 + (i * 37) % 180 + 0.5;
        const double row = 8 + (i * 53) % 184 + 0.5;
        const auto point = at(column, row);
        const double metres = elevation(point[0], point[1]);
        char line[160];
        // Every third sample leaves its elevation to the DEM.
        std::snprintf(line, sizeof line, "%.1f,%.1f,%s,%.2f,%.2f\n", point[0], point[1],
                      i % 3 == 2 ? "" : std::to_string(std::lround(metres)).c_str(), profileAge(metres), 0.4 + 0.1 * (i % 5));
        csv += line;
    }
    writeText(folder / "demo-catchment-bedrock.csv", csv);
    return 0;
}
