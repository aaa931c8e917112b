#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvara {

// A menu of the main window: its caption, and items that may hold a submenu.
struct MenuItem {
    std::string caption{};
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem> items{};
    // Shows a check mark when checked even though no item of its menu is checked at start.
    bool checkable = false;
    // What choosing it does, for an item without a submenu: "load-elevation", "export-svg",
    // "recent-file", "window:power" (opens the analysis window of that name), ... The main form
    // runs it from its table of commands.
    std::string command{};
};

// A chosen item: its command and its place in its menu (which entry of File ▸ Recent Files).
struct MenuChoice {
    std::string command{};
    int index = 0;
};

// The command of the enabled item without a submenu that these captions lead to, e.g.
// {"File", "Import", "Import CL Age File"}; nothing when they lead nowhere else.
[[nodiscard]] std::optional<MenuChoice> findMenuChoice(const std::vector<MenuItem>& menus,
                                                       const std::vector<std::string>& captions);

// The captions that lead to the item running `command`, from its menu on the menu bar down, e.g.
// {"Catchment", "Catchment Map"} for "window:map"; empty when no item runs it.
[[nodiscard]] std::vector<std::string> menuPathOf(const std::vector<MenuItem>& menus, const std::string& command);

// The menu bar: "File", "Edit" (Undo and Redo, disabled until there is something to undo or
// redo), "Resolution", "Options" (no items: choosing it opens the dialog),
// "Analysis", "Help".
[[nodiscard]] std::vector<MenuItem> mainWindowMenus();

// Enables Edit ▸ Undo and Redo.
void enableEditItems(std::vector<MenuItem>& menus, bool undo, bool redo);

// Checks "7 layers" or "11 layers" in the Resolution menu of the menu bar.
void checkResolution(std::vector<MenuItem>& menus, bool sevenLayers);

// The items of File ▸ Recent Files: one per path, captioned with its displayText, or a disabled
// "(empty)" when there is none. An item stands for the entry at its place in the list.
[[nodiscard]] std::vector<MenuItem> recentFilesItems(const std::vector<std::string>& paths);

}  // namespace kelvara
