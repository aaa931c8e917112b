/*
 * Brings the main window to its start-up state: it reads the default elevation file and draws the
 * pictures, resets the age captions, bin width, switches and constants, reads the settings from
 * the program's folder, then loads a data file and the recent-files list and marks the result as
 * the opened state. Settings are read before the data file because the file is opened with them.
 */
#include <cstdlib>
#include <filesystem>

#include "app/main_form.h"
#include "data/data_file.h"
#include "data/load_messages.h"
#include "data/settings_file.h"
#include "model/nodes.h"
#include "elevation/elevation_plot.h"
#include "plots/node_curves.h"
#include "platform/paths.h"

namespace kelvara {

void MainForm::startUp(const std::string& appPath, const std::string& dataFile)
{
    workspace.AppPath = appPath;
    workspace.ElevFileName = "gurktal.csv";
    workspace.FilePath = joinPath(workspace.AppPath, workspace.ElevFileName);
    // formLoad reads workspace.FilePath, so that path must name the elevation file first.
    formLoad();
    workspace.axes.old = "200";
    workspace.axes.young = "100";
    showAxisCaptions();
    workspace.settings.BarWidth = kDefaultBarWidth;
    workspace.switches = DisplaySwitches{};
    workspace.constants = AgeConstants{};
    // FilePath is reused: once the elevation file is read, it is reset before the data file's path
    // is put in.
    workspace.FilePath = "Untitled";
    workspace.DatFileName = "Untitled.dat";
    loadSettingsFile();
    // An empty dataFile falls back to defaultDataFile.
    workspace.FilePath = dataFile.empty() ? defaultDataFile() : dataFile;
    // A sample opened at start-up is taken as the "cl" kind.
    auto load = OpenDATAfile(workspace.FilePath, workspace.settings);
    if (load.ok())
        applySampleLoad(std::move(load.value()), workspace.FilePath, "cl");
    else
        host.showMessage(withReason(loadErrorMessage(workspace.FilePath, kCordleafTitle), load.error()));
    showMeasuredStatistics();
    loadRecentFiles();
    // The start-up state is what a new scenario is compared with.
    markOpened();
}

void MainForm::formLoad()
{
    readElevationFile(workspace.FilePath);
    windowHeight = layout::kWindowHeight;
    plots.surfaces = makePlotSurfaces();
    setDefaultModel(workspace.model);
    checkResolution(menus, true);
    drawElevationScales(workspace, plots);
    drawNodeCurve(plots.surfaces.pictElev, workspace.model.ElevNode, false, colors::kBlack);
    drawNodeCurve(plots.surfaces.pictProf, workspace.model.ProfNode, false, colors::kBlack);
    drawHypsometry(workspace.elevation.hypsometry, workspace.switches.ShowFreqDist, plots.surfaces.pictElev);
    redrawPearsonPlot();
}

// On failure the settings stay as they were and only the message is shown; on success each notice
// from the reader is shown in turn.
void MainForm::loadSettingsFile()
{
    const std::string path = joinPath(workspace.AppPath, "cl-base.set");
    auto load = OpenSETTINGfile(path);
    if (!load.ok()) {
        host.showMessage(withReason(loadErrorMessage(path, kProgramTitle), load.error()));
        return;
    }
    workspace.settings = std::move(load.value().settings);
    for (const Message& notice : load.value().notices)
        host.showMessage(notice);
}

// Takes cl-data/pop-207.zir under HOME, else pop-207.zir in the program's folder; when neither
// exists it returns the HOME path, so the failed load names that path. The error_code overload
// keeps the checks from throwing.
std::string MainForm::defaultDataFile() const
{
    const char* home = std::getenv("HOME");
    const std::string inHome = joinPath(home ? home : "", "cl-data/pop-207.zir");
    std::error_code error;
    if (std::filesystem::is_regular_file(inHome, error))
        return inHome;
    const std::string demo = joinPath(workspace.AppPath, "pop-207.zir");
    if (std::filesystem::is_regular_file(demo, error))
        return demo;
    return inHome;
}

}  // namespace kelvara
