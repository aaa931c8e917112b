#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "platform/paths.h"
#include "platform/recording_host.h"

namespace {

// One move of a drag on a plot: the whole recalculation chain of the form, without the window's
// painting. With the red bars the histogram is drawn twice.
void dragMove(benchmark::State& state, const char* target, bool measuredBars)
{
    kelvara::Workspace workspace;
    kelvara::RecordingHost host;
    kelvara::MainForm form(workspace, host);
    form.startUp(kelvara::programFolder());
    workspace.switches.ShowMeasuredBars = measuredBars ? 1 : 0;
    form.mouseDown(target, 1400, 1100, 1);
    double x = 400;
    for (auto _ : state) {
        form.mouseMove(target, x, 1100);
        benchmark::DoNotOptimize(form.workspace.model.SyntAge);
        x = x < 2400 ? x + 7 : 400;
    }
}
BENCHMARK_CAPTURE(dragMove, elevation, "pictElev", false);
BENCHMARK_CAPTURE(dragMove, profile, "pictProf", false);
BENCHMARK_CAPTURE(dragMove, profile_with_red_bars, "pictProf", true);

}  // namespace
