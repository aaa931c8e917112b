#include <cstdlib>
#include <filesystem>

#include "app/help_texts.h"
#include "app/main_form.h"
#include "app/simulation_help.h"
#include "app/track_count_actions.h"
#include "data/binomfit_file.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/load_messages.h"
#include "model/nodes.h"
#include "model/working_set.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

const char* const kElevationFilter = "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv";
const char* const kDataFilter =
    "All Files (*.*)|*.*|All Mineral Files (*.apa, *.zir, *.tit, *.min)|*.apa; *.zir; *.tit; *.min|Apatite Files "
    "(*.apa)|*.apa|Zircon Files (*.zir)|*.zir|Sphene Files (*.tit)|*.tit";
const char* const kGrainAgeFilter = "All Files (*.*)|*.*|Grain Age Files (*.gra)|*.gra";
const char* const kBinomfitFilter = "All Files (*.*)|*.*|Yale Files (*.ftz)|*.ftz";

// The index of an enabled item with this caption, or -1.
int itemIndex(const std::vector<MenuItem>& items, const std::string& caption)
{
    for (std::size_t index = 0; index < items.size(); ++index)
        if (items[index].caption == caption && items[index].enabled && caption != "-")
            return static_cast<int>(index);
    return -1;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "/";
}

}  // namespace

bool MainForm::chooseMenu(const std::vector<std::string>& captions)
{
    if (captions.empty())
        return false;
    const int menu = itemIndex(menus, captions[0]);
    if (menu < 0)
        return false;
    const std::string& top = captions[0];
    if (top == "Options")
        return captions.size() == 1 ? (openOptions(), true) : false;
    if (captions.size() < 2)
        return false;
    const auto& items = menus[static_cast<std::size_t>(menu)].items;
    const int item = itemIndex(items, captions[1]);
    if (item < 0)
        return false;
    if (top == "File" && captions[1] == "Export")
        return captions.size() == 3 && itemIndex(items[static_cast<std::size_t>(item)].items, captions[2]) >= 0
            && exportItem(captions[2]);
    if (top == "File" && (captions[1] == "Import" || captions[1] == "Recent Files")) {
        const int subitem = captions.size() == 3 ? itemIndex(items[static_cast<std::size_t>(item)].items, captions[2]) : -1;
        if (subitem < 0)
            return false;
        if (captions[1] == "Import")
            importItem(subitem);
        else
            // A copy: reopening reorders the list the entry is in.
            openRecentFile(std::string(recentFiles.entries().at(static_cast<std::size_t>(subitem)).path));
        return true;
    }
    if (captions.size() != 2)
        return false;
    if (top == "File")
        fileItem(captions[1]);
    else if (top == "Resolution")
        resolutionItem(item);
    else if (top == "Help" && captions[1] == "Simulation Models")
        help = HelpWindow{true, simulationModelsText()};
    else if (top == "Help")
        helpItem(item);
    else if (top == "Analysis" && captions[1] == "Track-Count Simulation")
        toggleTrackCountPanel(*this);
    else if (top == "Analysis")
        analysisItem(captions[1]);
    return true;
}

std::string MainForm::dataFolder() const
{
    std::error_code error;
    const std::string fromSettings = workspace.settings.DataFolder.toText();
    if (!fromSettings.empty() && std::filesystem::is_directory(fromSettings, error))
        return fromSettings;
    const std::string clData = joinPath(homeFolder(), "cl-data");
    if (std::filesystem::is_directory(clData, error))
        return clData;
    return homeFolder();
}

void MainForm::fileItem(const std::string& caption)
{
    if (caption == "Exit") {
        exitRequested = true;
    } else if (caption == "Open Scenario") {
        openScenarioItem();
    } else if (caption == "Save Scenario") {
        saveScenarioItem();
    } else if (caption == "Load Elevation File") {
        const std::string path = host.openFile({kElevationFilter, 2, workspace.AppPath});
        if (!path.empty() && openElevationFile(path))
            rememberFile("elevation", path);
    } else if (caption == "Load CL Data File") {
        const std::string path = host.openFile({kDataFilter, 2, dataFolder()});
        if (!path.empty() && openDataFile(path))
            rememberFile("cl", path);
    }
}

bool MainForm::openElevationFile(const std::string& path)
{
    workspace.FilePath = path;
    const bool loaded = readElevationFile(path);
    recalculateFrom(ChainStep::Elevation);
    return loaded;
}

bool MainForm::openDataFile(const std::string& path)
{
    workspace.FilePath = path;
    auto load = OpenDATAfile(path, workspace.settings);
    if (load.ok())
        applySampleLoad(std::move(load.value()), path, "cl");
    else
        host.showMessage(withReason(loadErrorMessage(path, kCordleafTitle), load.error()));
    showMeasuredStatistics();
    redrawPearsonPlot();
    return load.ok();
}

void MainForm::importItem(int index)
{
    const std::string kind = index == 0 ? "gra" : "ftz";
    const std::string path = host.openFile({index == 0 ? kGrainAgeFilter : kBinomfitFilter, 2, dataFolder()});
    if (!path.empty() && importFile(kind, path))
        rememberFile(kind, path);
}

bool MainForm::importFile(const std::string& kind, const std::string& path)
{
    workspace.FilePath = path;
    auto load = kind == "gra" ? OpenGrainAgeFile(path, workspace.sample.GlassCode) : OpenBinomfitFile(path);
    if (!load.ok()) {
        host.showMessage(withReason(loadErrorMessage(path, kProgramTitle), load.error()));
        return false;
    }
    applyMeasuredSample(std::move(load.value()), path, kind);
    return true;
}

void MainForm::applyMeasuredSample(SampleLoad load, const std::string& path, const std::string& kind)
{
    applySampleLoad(std::move(load), path, kind);
    showMeasuredStatistics();
    redrawPearsonPlot();
}

void MainForm::applySampleLoad(SampleLoad load, const std::string& path, const std::string& kind)
{
    for (const Message& notice : load.notices)
        host.showMessage(notice);
    load.notices.clear();
    const bool hadEnvelope = workspace.envelope() != nullptr;
    static_cast<void>(workspace.replaceSample(std::move(load), path, kind));
    if (hadEnvelope) {
        showEnvelopeCaptions();
        recalculateFrom(ChainStep::Histogram);
    }
    setCaption("lblDATfile", displayText(path));
    setCaption("lblDATn", std::to_string(workspace.sample.Ngrain));
}

bool MainForm::readElevationFile(const std::string& path)
{
    ElevationFile loaded = workspace.elevation;
    if (const auto failure
        = loadElevationFile(loaded, path, plots.surfaces.pictElev.width(), plots.surfaces.pictElev.height())) {
        host.showMessage(withReason(failure->message, failure->error));
        return false;
    }
    applyElevationFile(std::move(loaded), path);
    return true;
}

void MainForm::applyElevationFile(ElevationFile elevation, const std::string& path)
{
    workspace.replaceElevation(std::move(elevation), path);
    setCaption("lblELEVfile", workspace.elevation.fileTitle);
    showAxisCaptions();
    drawElevationScales(workspace, plots);
}

void MainForm::resolutionItem(int index)
{
    workspace.setResolution(index == 0);
    checkResolution(menus, workspace.model.sevenLayers);
    recalculateFrom(ChainStep::Elevation);
}

void MainForm::helpItem(int index)
{
    if (index == 2) {
        host.openUrl(kWebPage);
        return;
    }
    if (const auto text = helpText(index)) {
        help.visible = true;
        help.text = *text;
    }
}

}  // namespace kelvara
