/*
 * Turns menu choices into commands. chooseMenu finds the choice by its captions, and runCommand
 * dispatches it by name through a handler table. The handlers open file dialogs, load elevation,
 * data and imported sample files into the workspace, export tables and figures, and open help and
 * dialogs. Every handled command except undo and redo runs between beginEdit and endEdit, so it
 * forms one history step. A "window:" command only opens an analysis window. Successful loads are
 * passed to rememberFile with their kind.
 */
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/help_texts.h"
#include "app/csv_export.h"
#include "app/main_form.h"
#include "app/simulation_help.h"
#include "app/track_count_actions.h"
#include "data/data_file.h"
#include "data/sample_file_kind.h"
#include "data/load_messages.h"
#include "model/nodes.h"
#include "model/working_set.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Each filter is a sequence of description and pattern pairs separated by "|".
const char* const kElevationFilter = "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv";
const char* const kDataFilter =
    "All Files (*.*)|*.*|All Mineral Files (*.apa, *.zir, *.tit, *.min)|*.apa; *.zir; *.tit; *.min|Apatite Files "
    "(*.apa)|*.apa|Zircon Files (*.zir)|*.zir|Sphene Files (*.tit)|*.tit";
const char* const kGrainAgeFilter = "All Files (*.*)|*.*|Grain Age Files (*.gra)|*.gra";
const char* const kBinomfitFilter = "All Files (*.*)|*.*|Yale Files (*.ftz)|*.ftz";
const char* const kAgeTableFilter = "All Files (*.*)|*.*|Age Tables (*.csv, *.txt)|*.csv; *.txt";

std::string homeFolder()
{
    // Falls back to "/" when HOME is unset.
    const char* home = std::getenv("HOME");
    return home ? home : "/";
}

}  // namespace

// Returns false without running anything when no menu item matches the captions.
bool MainForm::chooseMenu(const std::vector<std::string>& captions)
{
    const std::optional<MenuChoice> choice = findMenuChoice(menus, captions);
    if (!choice)
        return false;
    runCommand(*choice);
    return true;
}

void MainForm::runCommand(const MenuChoice& choice)
{
    using Handler = void (*)(MainForm& form, int index);
    // The table is built once, on the first call. std::less<> allows lookups by any string type
    // without building a std::string.
    static const std::map<std::string, Handler, std::less<>> handlers{
        {"load-elevation", [](MainForm& form, int) { form.loadElevationItem(); }},
        {"load-data", [](MainForm& form, int) { form.loadDataItem(); }},
        {"import-grain-age", [](MainForm& form, int) { form.importItem("gra"); }},
        {"import-binomfit", [](MainForm& form, int) { form.importItem("ftz"); }},
        {"import-age-table", [](MainForm& form, int) { form.importItem("ages"); }},
        {"open-scenario", [](MainForm& form, int) { form.openScenarioItem(); }},
        {"save-scenario", [](MainForm& form, int) { form.saveScenarioItem(); }},
        // A copy: reopening reorders the list the entry is in.
        {"recent-file", [](MainForm& form, int index) {
             form.openRecentFile(std::string(form.recentFiles.entries().at(static_cast<std::size_t>(index)).path));
         }},
        {"export-png", [](MainForm& form, int) { form.exportPlots("png"); }},
        {"export-svg", [](MainForm& form, int) { form.exportPlots("svg"); }},
        {"export-pdf", [](MainForm& form, int) { form.exportPlots("pdf"); }},
        {"export-figure", [](MainForm& form, int) { form.exportCombinedFigure(); }},
        {"export-synthetic",
         [](MainForm& form, int) { form.exportTable(syntheticSampleCsv(form.workspace.model), "synthetic-sample.csv"); }},
        {"export-working-set",
         [](MainForm& form, int) { form.exportTable(workingSetCsv(form.workspace.model), "working-set.csv"); }},
        {"export-measured", [](MainForm& form, int) { form.exportMeasuredGrains(); }},
        {"export-peaks", [](MainForm& form, int) { form.exportPeaks(); }},
        {"exit", [](MainForm& form, int) { form.exitRequested = form.confirmLeavingChanges(); }},
        {"undo", [](MainForm& form, int) { form.undo(); }},
        {"redo", [](MainForm& form, int) { form.redo(); }},
        {"resolution-7", [](MainForm& form, int) { form.setResolution(true); }},
        {"resolution-11", [](MainForm& form, int) { form.setResolution(false); }},
        {"options", [](MainForm& form, int) { form.openOptions(); }},
        {"fit-profile", [](MainForm& form, int) { form.openFitDialog(); }},
        {"catchment-load", [](MainForm& form, int) { form.catchmentDialog.activate(); }},
        {"catchment-use", [](MainForm& form, int) { form.useCatchmentCurve(); }},
        {"catchment-fit-bedrock", [](MainForm& form, int) { form.fitProfileToBedrock(); }},
        {"track-count", [](MainForm& form, int) { toggleTrackCountPanel(form); }},
        {"help-scope", [](MainForm& form, int) { form.showHelp(0); }},
        {"help-color-key", [](MainForm& form, int) { form.showHelp(1); }},
        {"help-online", [](MainForm& form, int) { form.host.openUrl(kWebPage); }},
        {"help-thanks", [](MainForm& form, int) { form.showHelp(3); }},
        {"help-models", [](MainForm& form, int) { form.help.open(simulationModelsText()); }},
    };
    // For example, "window:fit" opens the window named "fit". An unknown name does nothing, and no
    // edit is started either way.
    constexpr std::string_view windowPrefix = "window:";
    if (choice.command.starts_with(windowPrefix)) {
        if (AnalysisWindow* window = windows.find(choice.command.substr(windowPrefix.size())))
            window->open();
        return;
    }
    // An unknown command is ignored before any edit begins.
    const auto handler = handlers.find(choice.command);
    if (handler == handlers.end())
        return;
    // Undo and Redo move through the history instead of adding to it.
    const bool movesInHistory = choice.command == "undo" || choice.command == "redo";
    if (!movesInHistory)
        beginEdit();
    handler->second(*this, choice.index);
    if (!movesInHistory)
        endEdit();
}

// The folder is chosen in order: the settings' DataFolder, then "cl-data" in the home folder, then
// the home folder itself. The error_code overloads make a missing or unreadable path count as not
// a folder instead of throwing.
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

void MainForm::loadElevationItem()
{
    // The elevation dialog starts in AppPath, unlike the data dialogs, which start in dataFolder.
    const std::string path = host.openFile({kElevationFilter, 2, workspace.AppPath});
    if (!path.empty() && openElevationFile(path))
        rememberFile("elevation", path);
}

void MainForm::loadDataItem()
{
    const std::string path = host.openFile({kDataFilter, 2, dataFolder()});
    if (!path.empty() && openDataFile(path))
        rememberFile("cl", path);
}

// FilePath is set and the chain recalculated even when loading fails. Only the return value
// decides whether the file is remembered.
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
    // The statistics and the Pearson plot are redrawn whether or not the load succeeded.
    showMeasuredStatistics();
    redrawPearsonPlot();
    return load.ok();
}

void MainForm::importItem(const std::string& kind)
{
    // Any kind other than "gra" or "ftz" gets the age-table filter.
    const char* filter = kind == "gra" ? kGrainAgeFilter : kind == "ftz" ? kBinomfitFilter : kAgeTableFilter;
    const std::string path = host.openFile({filter, 2, dataFolder()});
    if (!path.empty() && importFile(kind, path))
        rememberFile(kind, path);
}

bool MainForm::importFile(const std::string& kind, const std::string& path)
{
    workspace.FilePath = path;
    // The current sample's GlassCode is handed to the reader along with the settings.
    auto load = readSampleFile(kind, path, workspace.settings, workspace.sample.GlassCode);
    if (!load.ok()) {
        host.showMessage(withReason(sampleLoadMessage(kind, path), load.error()));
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
    // Notices are shown before the sample is replaced. They are then cleared, so none is passed on
    // to the workspace.
    for (const Message& notice : load.notices)
        host.showMessage(notice);
    load.notices.clear();
    static_cast<void>(workspace.replaceSample(std::move(load), path, kind));
    // The working set follows the new grain count (and an envelope goes): the bars, their
    // captions and the histogram are drawn again.
    if (workspace.model.synthesized)
        recalculateFrom(ChainStep::Bars);
    setCaption("lblDATfile", displayText(path));
    // The count is read from the workspace after the replacement.
    setCaption("lblDATn", std::to_string(workspace.sample.Ngrain));
}

bool MainForm::readElevationFile(const std::string& path)
{
    // Loads into a copy, so a failed load leaves workspace.elevation unchanged.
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

void MainForm::setResolution(bool sevenLayers)
{
    workspace.setResolution(sevenLayers);
    // The menu check mark follows the value read back from the model after it is set.
    checkResolution(menus, workspace.model.sevenLayers);
    recalculateFrom(ChainStep::Elevation);
}

void MainForm::showHelp(int index)
{
    // An index without a help text opens nothing.
    if (const auto text = helpText(index))
        help.open(*text);
}

}  // namespace kelvara
