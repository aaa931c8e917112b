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
    shared.AppPath = appPath;
    shared.ElevFileName = "gurktal.csv";
    shared.FilePath = joinPath(shared.AppPath, shared.ElevFileName);
    formLoad();
    setCaption("lblFTold", "200");
    setCaption("lblFTold2", caption("lblFTold"));
    setCaption("lblFTyoung", "100");
    setCaption("lblFTyoung2", caption("lblFTyoung"));
    shared.settings.BarWidth = kDefaultBarWidth;
    shared.switches = DisplaySwitches{};
    shared.constants = AgeConstants{};
    shared.FilePath = "Untitled";
    shared.DatFileName = "Untitled.dat";
    loadSettingsFile();
    shared.FilePath = dataFile.empty() ? defaultDataFile() : dataFile;
    auto load = OpenDATAfile(shared.FilePath, shared.settings);
    if (load.ok())
        applySampleLoad(std::move(load.value()), shared.FilePath, "cl");
    else
        host.showMessage(withReason(loadErrorMessage(shared.FilePath, kCordleafTitle), load.error()));
    showMeasuredStatistics();
    loadRecentFiles();
}

void MainForm::formLoad()
{
    readElevationFile(shared.FilePath);
    windowHeight = layout::kWindowHeight;
    surfaces = makePlotSurfaces();
    mapping = RethatiMapping{};
    setDefaultModel(model);
    checkResolution(menus, true);
    drawElevationScales();
    drawNodeCurve(surfaces.pictElev, model.ElevNode, false, colors::kBlack);
    drawNodeCurve(surfaces.pictProf, model.ProfNode, false, colors::kBlack);
    drawHypsometry(shared.elevation.hypsometry, shared.switches.ShowFreqDist, surfaces.pictElev);
    redrawPearsonPlot();
}

void MainForm::loadSettingsFile()
{
    const std::string path = joinPath(shared.AppPath, "cl-base.set");
    auto load = OpenSETTINGfile(path);
    if (!load.ok()) {
        host.showMessage(withReason(loadErrorMessage(path, kProgramTitle), load.error()));
        return;
    }
    shared.settings = std::move(load.value().settings);
    for (const Message& notice : load.value().notices)
        host.showMessage(notice);
}

std::string MainForm::defaultDataFile() const
{
    const char* home = std::getenv("HOME");
    const std::string inHome = joinPath(home ? home : "", "cl-data/pop-207.zir");
    std::error_code error;
    if (std::filesystem::is_regular_file(inHome, error))
        return inHome;
    const std::string demo = joinPath(shared.AppPath, "pop-207.zir");
    if (std::filesystem::is_regular_file(demo, error))
        return demo;
    return inHome;
}

}  // namespace kelvara
