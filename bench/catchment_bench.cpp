#include <benchmark/benchmark.h>

#include "../tests/catchment/synthetic_rasters.h"
#include "app/catchment_inputs.h"
#include "app/map_form.h"
#include "app/workspace.h"
#include "catchment/catchment.h"
#include "catchment/map_grid.h"
#include "catchment/watershed.h"

namespace {

using namespace kelvara;

constexpr int kCells = 4000;
constexpr double kLeft = 500000;
constexpr double kTop = 5100000;
constexpr double kCell = 10;

// Valleys every 500 columns draining south, with bumps that leave closed hollows to fill.
double terrain(double x, double y)
{
    const double column = (x - kLeft) / kCell;
    const double row = (kTop - y) / kCell;
    const double fromFloor = std::abs(std::fmod(column, 500.0) - 250);
    return 500 + 0.5 * (kCells - row) + 1.5 * fromFloor + 30 * std::sin(column / 37) * std::sin(row / 53);
}

// A 4000 x 4000 float32 GeoTIFF (64 MB, tiled), written once per run into the process's folder.
const std::string& bigDem()
{
    static const std::string path = [] {
        // A small block cache while writing, so that the peak memory of a run is the reader's.
        GDALSetCacheMax64(8 * 1024 * 1024);
        catchment_testing::TestRaster raster;
        raster.columns = kCells;
        raster.rows = kCells;
        raster.transform = {kLeft, kCell, 0, kTop, 0, -kCell};
        raster.creationOptions = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256"};
        return catchment_testing::writeRaster(catchment_testing::scratchFolder() / "bench_4000.tif", raster, terrain);
    }();
    return path;
}

// The area-weighted hypsometry of the whole raster, the read included.
void catchmentHypsometry4000(benchmark::State& state)
{
    const std::string& path = bigDem();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadCatchment({path, WholeRaster{}}));
}
BENCHMARK(catchmentHypsometry4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The watershed of the valley at columns 250 (its foot on the southern edge) from the DEM in memory:
// the valley's 500 columns over all 4000 rows, about two million cells with the hollows its bumps
// leave filled and drained through their spill points.
void watershed4000(benchmark::State& state)
{
    const auto dem = readDem(bigDem());
    const GridPoint outlet{kLeft + 252 * kCell, kTop - (kCells - 1) * kCell};
    for (auto _ : state) {
        const auto watershed = watershedOf(dem.value(), outlet);
        state.counters["cells"] = static_cast<double>(watershed.value().cells);
        if (watershed.value().cells < 1000000)
            state.SkipWithError("the valley's watershed lost its upper part");
    }
}
BENCHMARK(watershed4000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// What opening the map costs on a large DEM: averaged down to the map's size, shaded, outlined.
void mapGround4000(benchmark::State& state)
{
    const auto dem = readDem(bigDem());
    const CellMask inside = wholeRaster(dem.value());
    for (auto _ : state) {
        const MapGrid grid = mapGrid(dem.value(), inside, kMapLongestSide);
        benchmark::DoNotOptimize(hillshade(grid));
        benchmark::DoNotOptimize(outlineSegments(grid));
    }
}
BENCHMARK(mapGround4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the open map costs on every step of a drag of the profile: the ages of its cells, their
// colours and the picture.
void mapRedrawWhileDragging(benchmark::State& state)
{
    CatchmentInputs inputs;
    inputs.dem = bigDem();
    auto loaded = loadCatchmentInputs(inputs);
    Workspace workspace;
    workspace.replaceCatchment(std::make_shared<const LoadedCatchment>(std::move(loaded.value())));
    MapForm map(workspace);
    map.open();
    double x = 1000;
    for (auto _ : state) {
        workspace.model.ProfNode[0][1] = (x += 1);
        map.workspaceChanged();
    }
}
BENCHMARK(mapRedrawWhileDragging)->Unit(benchmark::kMillisecond);
