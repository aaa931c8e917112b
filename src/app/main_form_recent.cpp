// File ▸ Open Scenario, Save Scenario and Recent Files.
#include <filesystem>

#include "app/main_form.h"
#include "app/scenario.h"

namespace kelvara {
namespace {

const char* const kScenarioName = "scenario.json";

MenuItem& fileMenuItem(std::vector<MenuItem>& menus, const std::string& caption)
{
    for (MenuItem& menu : menus)
        if (menu.caption == "File")
            for (MenuItem& item : menu.items)
                if (item.caption == caption)
                    return item;
    throw std::logic_error("the File menu has no item " + caption);
}

}  // namespace

// The folder of the scenario used last, else the data folder.
std::string MainForm::scenarioFolder() const
{
    for (const RecentFile& entry : recentFiles.entries())
        if (entry.kind == "scenario")
            return std::filesystem::path(entry.path).parent_path().string();
    return dataFolder();
}

void MainForm::openScenarioItem()
{
    if (!confirmLeavingChanges())
        return;
    const std::string path = host.openFile({kScenarioFilter, 2, scenarioFolder()});
    if (!path.empty() && !openScenario(*this, path)) {
        rememberFile("scenario", path);
        markOpened();
    }
}

bool MainForm::saveScenarioItem()
{
    const std::string path
        = host.saveFile({kScenarioFilter, 2, scenarioFolder(), FileDialogKind::Save, kScenarioName});
    if (path.empty() || saveScenario(*this, path))
        return false;
    rememberFile("scenario", path);
    markSaved();
    return true;
}

// An entry reopens as its own menu command would after its dialog; one that no longer loads has
// shown that command's message and leaves the list.
void MainForm::openRecentFile(const std::string& path)
{
    const RecentFile* entry = recentFiles.find(path);
    if (!entry)
        return;
    const std::string kind = entry->kind;
    bool opened = false;
    if (kind == "scenario") {
        if (!confirmLeavingChanges())
            return;
        opened = !openScenario(*this, path);
        if (opened)
            markOpened();
    }
    else if (kind == "elevation")
        opened = openElevationFile(path);
    else if (kind == "cl")
        opened = openDataFile(path);
    else
        opened = importFile(kind, path);
    if (opened)
        rememberFile(kind, path);
    else
        forgetFile(path);
}

void MainForm::loadRecentFiles()
{
    recentFiles = readRecentFiles(workspace.RecentFilesPath);
    showRecentFiles();
}

void MainForm::rememberFile(const std::string& kind, const std::string& path)
{
    recentFiles.add(kind, path);
    keepRecentFiles();
}

void MainForm::forgetFile(const std::string& path)
{
    recentFiles.remove(path);
    keepRecentFiles();
}

// The list is a convenience: when its file cannot be written, this run still has it.
void MainForm::keepRecentFiles()
{
    if (!workspace.RecentFilesPath.empty())
        static_cast<void>(writeRecentFiles(recentFiles, workspace.RecentFilesPath));
    showRecentFiles();
}

void MainForm::showRecentFiles()
{
    std::vector<std::string> paths;
    for (const RecentFile& entry : recentFiles.entries())
        paths.push_back(entry.path);
    fileMenuItem(menus, "Recent Files").items = recentFilesItems(paths);
}

}  // namespace kelvara
