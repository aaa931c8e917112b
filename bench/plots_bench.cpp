/*
 * Times one click on the elevation plot through the full redraw chain on a loaded elevation file,
 * and the loading of a generated elevation file of the largest allowed length. The click benchmark
 * keeps its model, surfaces and histogram across iterations and moves the click point on each
 * pass, so every iteration redraws a different profile.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "elevation/elevation_file.h"
#include "elevation/elevation_plot.h"
#include "model/nodes.h"
#include "model/synthesize.h"
#include "model/synthetic_statistics.h"
#include "platform/paths.h"
#include "plots/histogram.h"
#include "plots/pearson_plot.h"
#include "plots/plot_surfaces.h"
#include "plots/profile_plot.h"

namespace {

using namespace kelvara;

// One click on the elevation plot, the whole recalculation chain and every display list it
// rebuilds: Redraw_Elev -> Redraw_Profile -> SYNTHETIZE -> BARplot -> CALCnumbersSYNT, RETHATIplot.
void clickChain(benchmark::State& state)
{
    SynthesisModel model;
    setDefaultModel(model);
    ElevationFile elevation;
    // A true result from loadElevationFile counts as a failure here, so the benchmark stops before
    // timing anything.
    if (loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), layout::pictElev.width,
                          layout::pictElev.height)) {
        state.SkipWithError("gurktal.csv does not load");
        return;
    }
    PlotSurfaces surfaces = makePlotSurfaces();
    const Geometry barPlace = loadedPlotPlaces().pictVertBar;
    Histogram histogram;
    Label lblBARside{"", 0, 0, 600, 255, true};
    const DisplaySwitches switches{1, 1};
    const AgeAxis ages{100, 200};
    float clickX = 900;
    for (auto _ : state) {
        model.ElevClickX = clickX;
        // Only the x of the click moves; y stays at half the plot's height.
        model.ElevClickY = static_cast<float>(0.5 * layout::pictElev.height);
        Redraw_Elev(model, elevation.hypsometry, switches, surfaces.pictElev);
        Redraw_Profile(model, switches, surfaces.pictElev.width(), surfaces.pictProf);
        SYNTHETIZE(model, ages);
        // The flag is set after synthesis so that the bar plot and statistics treat the model as
        // synthesized.
        model.synthesized = true;
        BARplot(histogram, model, ages, 10, surfaces.pictDist, surfaces.pictVertBar, barPlace, lblBARside);
        const SyntheticDescription description = CALCnumbersSYNT(model);
        const SyntheticStatistics& statistics = description.statistics;
        std::optional<PearsonSample> synthetic;
        // The synthetic point is drawn only when both skewness and kurtosis exist; otherwise only
        // the fixed sample at (0.4, 0.2) is passed.
        if (statistics.SynSkew && statistics.SynKurt)
            synthetic = PearsonSample{*statistics.SynSkew, *statistics.SynKurt};
        benchmark::DoNotOptimize(RETHATIplot(surfaces.pictRethati, synthetic, PearsonSample{0.4, 0.2}));
        // The click walks from 900 to past 1900 in steps of 7 and then starts over at 900.
        clickX = clickX < 1900 ? clickX + 7 : 900;
    }
}
BENCHMARK(clickChain);

// Reading an elevation file of the largest size, 1000 rows, with its coordinate pass.
void loadThousandRowElevationFile(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "kelvara_bench_1000_rows.csv";
    {
        std::ofstream file(path);
        for (int i = 1; i <= kMaxHypsoRows; ++i)
            file << 500 + 2 * i << "," << (i % 37) * 0.125 + 0.5 << "\n";
    }
    for (auto _ : state) {
        const auto loaded = OpenELEVATIONfile(path.string(), 0, layout::pictElev.width, layout::pictElev.height);
        benchmark::DoNotOptimize(loaded.ok());
    }
    // The generated file is deleted once the timing is done.
    std::filesystem::remove(path);
}
BENCHMARK(loadThousandRowElevationFile);

}  // namespace
