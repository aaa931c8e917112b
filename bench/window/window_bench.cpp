// What the user waits for in the window, measured on the real Qt window painted offscreen:
// a click repainted, a step of a drag, a press of "Calculate envelope" and an export of every
// plot. Their goals sit beside each benchmark; the test run only checks that these work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/main_form.h"
#include "app/workspace.h"
#include "desktop/main_window.h"
#include "desktop/plot_widget.h"
#include "desktop/qt_picture_renderer.h"
#include "platform/paths.h"
#include "platform/recording_host.h"

namespace {

using namespace kelvara;

// One application for every benchmark of this file, headless unless a platform is asked for.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "kelvara-bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication application(argc, argv);
}

// The started main window at the comfortable scale, shown and painted once (the first paint
// fills the font caches, as any first use in a session does).
struct ShownWindow {
    Workspace workspace;
    RecordingHost host;
    MainForm form{workspace, host};
    std::optional<MainWindow> window;

    ShownWindow()
    {
        ensureApplication();
        form.startUp(programFolder());
        window.emplace(form);
        window->setScale(comfortableScale(96));
        window->show();
        QApplication::processEvents();
        window->repaint();
    }

    template <typename Widget>
    Widget& find(const char* name) const
    {
        auto* widget = window->findChild<Widget*>(QString::fromUtf8(name));
        if (!widget)
            throw std::runtime_error(std::string("no widget ") + name);
        return *widget;
    }

    // The pixel of a plot at a point in twips of its surface.
    QPoint pixelOf(const char* plotName, double xTwips, double yTwips) const
    {
        const auto& widget = find<PlotWidget>(plotName);
        const Surface& surface = *form.surface(plotName);
        return QPoint(static_cast<int>(xTwips * widget.width() / surface.width()),
                      static_cast<int>(yTwips * widget.height() / surface.height()));
    }
};

// Goal: a click on the elevation plot is on the screen within 8 ms (median).
void clickRepainted(benchmark::State& state)
{
    ShownWindow shown;
    auto& plot = shown.find<PlotWidget>("pictElev");
    int click = 0;
    for (auto _ : state) {
        const double x = (0.3 + 0.02 * (click++ % 20)) * shown.form.surface("pictElev")->width();
        QTest::mouseClick(&plot, Qt::LeftButton, Qt::NoModifier,
                          shown.pixelOf("pictElev", x, 0.3 * shown.form.surface("pictElev")->height()));
        shown.window->repaint();
    }
}
BENCHMARK(clickRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: one move of a drag on the elevation plot is on the screen within 100 ms.
void dragStepRepainted(benchmark::State& state)
{
    ShownWindow shown;
    auto& plot = shown.find<PlotWidget>("pictElev");
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, shown.pixelOf("pictElev", 1500, 800));
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(&plot, shown.pixelOf("pictElev", 1500 + 25 * (step++ % 40), 800));
        shown.window->repaint();
    }
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, shown.pixelOf("pictElev", 1500, 800));
}
BENCHMARK(dragStepRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: "Calculate envelope" with 1000 runs, from the press to the repainted window, within
// 150 ms, well under the 0.2 s after which its progress dialog would appear.
void envelopePressOfAThousandRuns(benchmark::State& state)
{
    ShownWindow shown;
    QTest::mouseClick(&shown.find<PlotWidget>("pictElev"), Qt::LeftButton, Qt::NoModifier,
                      shown.pixelOf("pictElev", 2892, 10));
    QTest::mouseClick(&shown.find<QPushButton>("cmdAddNoise"), Qt::LeftButton);
    QTest::mouseClick(&shown.find<QCheckBox>("chkRandom"), Qt::LeftButton);
    QTest::mouseClick(&shown.find<QCheckBox>("chkAddErr"), Qt::LeftButton);
    auto& runs = shown.find<QLineEdit>("txtEnvRuns");
    runs.selectAll();
    QTest::keyClicks(&runs, "1000");
    auto& button = shown.find<QPushButton>("Command2");
    for (auto _ : state) {
        QTest::mouseClick(&button, Qt::LeftButton);
        shown.window->repaint();
    }
    if (!shown.workspace.envelope())
        state.SkipWithError("the press made no envelope");
}
BENCHMARK(envelopePressOfAThousandRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: File ▸ Export of every plot in one format within 100 ms (10 ms a figure should the
// windows list more than ten). The figures are painted on every core, so this is wall time.
void exportAllPlots(benchmark::State& state, const char* caption)
{
    ShownWindow shown;
    QtPictureRenderer renderer;
    shown.form.pictureRenderer = &renderer;
    QTest::mouseClick(&shown.find<PlotWidget>("pictElev"), Qt::LeftButton, Qt::NoModifier,
                      shown.pixelOf("pictElev", 1500, 700));
    QTemporaryDir folder;
    for (auto _ : state) {
        shown.host.queueDialogAnswer(folder.path().toStdString());
        if (!shown.form.chooseMenu({"File", "Export", caption}) || !shown.host.messages.empty()) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(exportAllPlots, png, "Plots as PNG")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exportAllPlots, svg, "Plots as SVG")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exportAllPlots, pdf, "Plots as PDF")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
