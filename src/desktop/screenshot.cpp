#include "desktop/screenshot.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <sstream>

#include "app/menus.h"
#include "app/replay_driver.h"
#include "desktop/comparison_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_picture_renderer.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

constexpr double kReferenceDotsPerInch = 96;

// The replay line that opens the analysis window `window` from its menu, e.g.
// menu Catchment "Catchment Map"; captions with a space are quoted.
std::string menuLine(const std::vector<MenuItem>& menus, const std::string& window)
{
    std::string line = "menu";
    for (const std::string& caption : menuPathOf(menus, "window:" + window))
        line += caption.find(' ') == std::string::npos ? " " + caption : " \"" + caption + "\"";
    return line;
}

// Runs the script's events; "" or the first problem, with the script's name.
std::string replay(ReplaySession& session, const std::string& scriptPath)
{
    const Result<std::string> text = readTextFile(scriptPath);
    if (!text)
        return text.error().describe();
    const auto lines = parseReplayScript(text.value(), scriptPath);
    if (!lines)
        return lines.error().describe();
    std::ostringstream dumps;
    const std::string problem = session.run(lines.value(), dumps);
    return problem.empty() ? problem : scriptPath + ": " + problem;
}

}  // namespace

std::string saveScreenshot(const std::string& pngPath, const std::string& scriptPath, const std::string& window)
{
    const std::string scriptFolder = std::filesystem::path(scriptPath).parent_path().string();
    ReplaySession session(scriptFolder.empty() ? std::string(".") : scriptFolder);
    if (!scriptPath.empty()) {
        if (std::string problem = replay(session, scriptPath); !problem.empty())
            return problem;
    }
    // A script without events never started the program.
    if (session.workspace.AppPath.empty())
        session.form.startUp(programFolder());

    const AnalysisWindow* analysis = session.form.windows.find(window);
    if (!analysis && window != "main")
        return "there is no window named " + window;
    if (analysis && !analysis->visible())
        return "the script does not open the " + window + " window (" + menuLine(session.form.menus, window) + ")";
    MainWindow mainWindow(session.form);
    // The same size on every machine, whatever screen the platform reports.
    mainWindow.setScale(comfortableScale(kReferenceDotsPerInch));
    mainWindow.analysisView<ComparisonWindow>().setScale(comfortableScale(kReferenceDotsPerInch));
    mainWindow.show();
    mainWindow.refresh();
    QApplication::processEvents();
    QWidget& shown = analysis ? mainWindow.analysisView(window) : static_cast<QWidget&>(mainWindow);
    // Encoded first, then saved as every file of the program is: never onto what is not a file.
    const std::optional<std::string> png = pngBytes(shown.grab().toImage());
    if (!png || writeTextFile(pngPath, *png))
        return "cannot write the picture " + pngPath;
    return {};
}

}  // namespace kelvara
