#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/comparison_form.h"
#include "app/main_form.h"
#include "app/workspace.h"
#include "platform/paths.h"
#include "platform/recording_host.h"
#include "plots/svg_writer.h"

namespace {

using namespace kelvara;

// A started window after one click, with the comparison window open (every plot drawn) or
// opened once and closed again.
struct SynthesizedWindow {
    Workspace workspace;
    RecordingHost host;
    MainForm form{workspace, host};

    explicit SynthesizedWindow(bool comparisonOpen = true)
    {
        form.startUp(programFolder());
        form.mouseDown("pictElev", 1500, 700, 1);
        form.chooseMenu({"Analysis", "Compare with Data File"});
        if (!comparisonOpen)
            form.windows.get<ComparisonForm>().close();
    }
};

// File > Export > Plots as SVG: every listed plot written as a file (PNG and PDF need the
// desktop program's painter and are timed in its tests).
void exportPlotsAsSvg(benchmark::State& state)
{
    SynthesizedWindow window;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelvara_export_bench";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        window.host.queueDialogAnswer(folder.string());
        window.form.chooseMenu({"File", "Export", "Plots as SVG"});
    }
    if (!window.host.messages.empty())
        state.SkipWithError(window.host.messages.front().text.c_str());
    std::filesystem::remove_all(folder);
}
BENCHMARK(exportPlotsAsSvg)->Unit(benchmark::kMillisecond);

// What the comparison window adds to every step of the recalculation chain: the summary of the
// measured sample, both two-sample tests and the radial and cumulative plots.
void updateComparison(benchmark::State& state)
{
    SynthesizedWindow window;
    for (auto _ : state) {
        window.form.windows.get<ComparisonForm>().workspaceChanged();
        benchmark::DoNotOptimize(window.form.windows.get<ComparisonForm>().radial.operations().data());
    }
}
BENCHMARK(updateComparison)->Unit(benchmark::kMicrosecond);

// One click on the elevation plot through the whole chain: with the comparison window open it is
// updated too, closed it is only marked out of date.
void clickOnElevation(benchmark::State& state, bool comparisonOpen)
{
    SynthesizedWindow window(comparisonOpen);
    double x = 900;
    for (auto _ : state) {
        window.form.mouseDown("pictElev", x, 700, 1);
        x = x > 2000 ? 900 : x + 37;
    }
    if (window.form.windows.get<ComparisonForm>().current() != comparisonOpen)
        state.SkipWithError("the comparison was not updated as the window's state says");
}
BENCHMARK_CAPTURE(clickOnElevation, comparison_open, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clickOnElevation, comparison_closed, false)->Unit(benchmark::kMicrosecond);

}  // namespace
