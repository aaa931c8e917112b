// kelvara: the desktop program.
//   kelvara                                      the main window
//   kelvara --screenshot FILE.png [--replay SCRIPT] [--window main|comparison|power|density]
//                                  renders the main window (or the comparison or power window,
//                                  which the script must open) after start-up and the script's events, then
//                                  exits
// KELVARA_TIMING=1 prints the start-up time and the time of each event on stderr.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/main_form.h"
#include "app/recent_files.h"
#include "app/workspace.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/qt_picture_renderer.h"
#include "desktop/screenshot.h"
#include "platform/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Arguments {
    std::string screenshot;
    std::string replay;
    std::string window = "main";
};

const char* const kUsage = "usage: kelvara [--screenshot FILE.png [--replay SCRIPT] [--window main|comparison|power|density]]\n";

std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const bool hasValue = index + 1 < argc;
        if (std::strcmp(argv[index], "--screenshot") == 0 && hasValue)
            arguments.screenshot = argv[++index];
        else if (std::strcmp(argv[index], "--replay") == 0 && hasValue)
            arguments.replay = argv[++index];
        else if (std::strcmp(argv[index], "--window") == 0 && hasValue)
            arguments.window = argv[++index];
        else
            return std::nullopt;
    }
    if ((!arguments.replay.empty() || arguments.window != "main") && arguments.screenshot.empty())
        return std::nullopt;
    return arguments;
}

bool hasDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

bool reportTiming()
{
    const char* value = std::getenv("KELVARA_TIMING");
    return value && std::strcmp(value, "1") == 0;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int screenshot(int argc, char** argv, const Arguments& arguments)
{
    QApplication application(argc, argv);
    const std::string problem = kelvara::saveScreenshot(arguments.screenshot, arguments.replay, arguments.window);
    if (!problem.empty()) {
        std::cerr << "kelvara: " << problem << "\n";
        return 1;
    }
    return 0;
}

int showWindow(int argc, char** argv, Clock::time_point start)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    QApplication::setDesktopFileName(QStringLiteral("kelvara"));
    kelvara::Workspace workspace;
    // Only the desktop window keeps File ▸ Recent Files between runs; screenshots do not.
    workspace.RecentFilesPath = kelvara::defaultRecentFilesPath();
    kelvara::QtHost host;
    kelvara::MainForm form(workspace, host);
    kelvara::QtPictureRenderer pictures;
    form.pictureRenderer = &pictures;
    form.startUp(kelvara::programFolder());
    kelvara::MainWindow window(form);
    host.setParent(&window);
    window.setReportTiming(reportTiming());
    window.show();
    if (reportTiming())
        QTimer::singleShot(0, &window, [start] {
            std::cerr << "kelvara: start-up to window shown: " << millisecondsSince(start) << " ms\n";
        });
    return application.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const Clock::time_point start = Clock::now();
    std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }
    if (!arguments->screenshot.empty()) {
        // A picture needs no screen: render offscreen unless a platform was chosen.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return screenshot(argc, argv, *arguments);
    }
    if (!hasDisplay()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        arguments->screenshot = QDir::temp().filePath(QStringLiteral("kelvara-start.png")).toStdString();
        const int status = screenshot(argc, argv, *arguments);
        if (status == 0)
            std::cout << "kelvara: no display found; the start-up window is in " << arguments->screenshot << "\n";
        return status;
    }
    return showWindow(argc, argv, start);
}
