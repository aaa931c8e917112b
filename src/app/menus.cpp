/*
 * Builds and queries the main window's menu tree. Small helpers make plain items, submenus,
 * disabled items, separators and checkable items, and mainWindowMenus assembles the menu bar from
 * them. findMenuChoice follows a list of captions down through enabled items only, and menuPathOf
 * searches depth-first for the captions that lead to a command. enableEditItems, checkResolution
 * and recentFilesItems update parts of the tree in place; MainForm calls them from showEditMenu,
 * restoreDocument and showRecentFiles.
 */
#include "app/menus.h"

#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Other fields keep their defaults: unchecked, enabled, not checkable, and with no submenu.
MenuItem item(std::string caption, std::string command)
{
    MenuItem result{std::move(caption)};
    result.command = std::move(command);
    return result;
}

MenuItem menu(std::string caption, std::vector<MenuItem> items)
{
    // Fills caption, checked, enabled and items in the order they are declared. The command stays
    // empty, so a submenu runs nothing by itself.
    return MenuItem{std::move(caption), false, true, std::move(items)};
}

// An item greyed out until something enables it.
MenuItem disabled(MenuItem entry)
{
    entry.enabled = false;
    return entry;
}

MenuItem separator()
{
    // The caption "-" marks a separator, and enabledItem refuses it.
    return MenuItem{"-"};
}

// An item that shows a check mark while what it switches on is shown.
MenuItem checkable(std::string caption, std::string command)
{
    MenuItem result = item(std::move(caption), std::move(command));
    result.checkable = true;
    return result;
}

// The enabled item of this caption (separators are never chosen).
const MenuItem* enabledItem(const std::vector<MenuItem>& items, const std::string& caption, int& index)
{
    // Takes the first match in menu order. The index counts separators and disabled items, so it
    // is the item's place among all of its siblings; index is written only on success.
    for (std::size_t place = 0; place < items.size(); ++place)
        if (items[place].caption == caption && items[place].enabled && caption != "-") {
            index = static_cast<int>(place);
            return &items[place];
        }
    return nullptr;
}

}  // namespace

void enableEditItems(std::vector<MenuItem>& menus, bool undo, bool redo)
{
    // Every item of Edit gets a flag: the one whose command is "undo" gets undo, and all others
    // get redo. This is right only while Edit holds just Undo and Redo.
    for (MenuItem& menu : menus)
        if (menu.caption == "Edit")
            for (MenuItem& entry : menu.items)
                entry.enabled = entry.command == "undo" ? undo : redo;
}

void checkResolution(std::vector<MenuItem>& menus, bool sevenLayers)
{
    for (MenuItem& menu : menus) {
        if (menu.caption != "Resolution")
            continue;
        for (MenuItem& layers : menu.items)
            layers.checked = (layers.caption == "7 layers") == sevenLayers;
    }
}

std::vector<MenuItem> recentFilesItems(const std::vector<std::string>& paths)
{
    // The placeholder item is disabled and has no command, so findMenuChoice can never choose it.
    if (paths.empty())
        return {MenuItem{"(empty)", false, false, {}}};
    std::vector<MenuItem> items;
    for (const std::string& path : paths)
        items.push_back(item(displayText(path), "recent-file"));
    return items;
}

// Each caption must match an enabled item at the current level. After the last caption, the item
// reached must have no submenu; otherwise the result is nothing. An empty caption list also gives
// nothing. For {"File", "Recent Files", caption}, index is that entry's place in the list.
std::optional<MenuChoice> findMenuChoice(const std::vector<MenuItem>& menus, const std::vector<std::string>& captions)
{
    const std::vector<MenuItem>* items = &menus;
    const MenuItem* chosen = nullptr;
    int index = 0;
    for (const std::string& caption : captions) {
        if (!items || !(chosen = enabledItem(*items, caption, index)))
            return std::nullopt;
        items = chosen->items.empty() ? nullptr : &chosen->items;
    }
    if (!chosen || items)
        return std::nullopt;
    return MenuChoice{chosen->command, index};
}

// Items with an empty command never match. The first match in depth-first menu order wins, and its
// captions are returned from the top level down.
std::vector<std::string> menuPathOf(const std::vector<MenuItem>& menus, const std::string& command)
{
    for (const MenuItem& item : menus) {
        if (!item.command.empty() && item.command == command)
            return {item.caption};
        if (auto below = menuPathOf(item.items, command); !below.empty()) {
            below.insert(below.begin(), item.caption);
            return below;
        }
    }
    return {};
}

std::vector<MenuItem> mainWindowMenus()
{
    // Starts checked, which matches the resolution the rest of the program expects at start;
    // checkResolution changes it later.
    MenuItem sevenLayers = item("7 layers", "resolution-7");
    sevenLayers.checked = true;
    // Recent Files opens with only the "(empty)" item until showRecentFiles replaces its items.
    // That function looks the menu up by the captions "File" and "Recent Files", so those captions
    // must stay as they are.
    return {
        menu("File",
             {item("Load Elevation File", "load-elevation"), item("Load CL Data File", "load-data"),
              menu("Import", {item("Import CL Age File", "import-grain-age"),
                              item("Import Binomfit Data File", "import-binomfit"),
                              item("Import Age Table (CSV)", "import-age-table")}),
              separator(), item("Open Scenario", "open-scenario"), item("Save Scenario", "save-scenario"),
              menu("Recent Files", recentFilesItems({})),
              menu("Export", {item("Plots as PNG", "export-png"), item("Plots as SVG", "export-svg"),
                              item("Plots as PDF", "export-pdf"), item("Main Plots as One Figure", "export-figure"),
                              item("Synthetic Sample as CSV", "export-synthetic"),
                              item("Working Set as CSV", "export-working-set"),
                              item("Measured Grains as CSV", "export-measured"),
                              item("Peaks as CSV", "export-peaks")}),
              separator(), item("Exit", "exit")}),
        menu("Edit", {disabled(item("Undo", "undo")), disabled(item("Redo", "redo"))}),
        menu("Resolution", {sevenLayers, item("11 layers", "resolution-11")}),
        item("Options", "options"),
        menu("Analysis", {item("Compare with Data File", "window:comparison"),
                          checkable("Track-Count Simulation", "track-count"), item("Power Curve", "window:power"),
                          item("Density Plot", "window:density"), separator(),
                          item("Fit Profile to Data File", "fit-profile"),
                          item("Profile Fit Results", "window:fit")}),
        menu("Catchment", {item("Load Catchment", "catchment-load"), item("Use as Model Curve", "catchment-use"),
                           item("Fit Profile to Bedrock Ages", "catchment-fit-bedrock"), separator(),
                           item("Catchment Map", "window:map")}),
        menu("Help", {item("Scope of the Program", "help-scope"), item("Color Key", "help-color-key"),
                      item("Online Explanation and Download", "help-online"), item("Thanks", "help-thanks"),
                      item("Simulation Models", "help-models")}),
    };
}

}  // namespace kelvara
