#pragma once

#include <string>
#include <vector>

namespace kelvara {

// A menu of the main window: its caption, and items that may hold a submenu.
struct MenuItem {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem> items;
    // Shows a check mark when checked even though no item of its menu is checked at start.
    bool checkable = false;
};

// The menu bar: "File", "Resolution", "Options" (no items: choosing it opens the dialog),
// "Analysis", "Help".
[[nodiscard]] std::vector<MenuItem> mainWindowMenus();

// Checks "7 layers" or "11 layers" in the Resolution menu of the menu bar.
void checkResolution(std::vector<MenuItem>& menus, bool sevenLayers);

// The items of File ▸ Recent Files: one per path, captioned with its displayText, or a disabled
// "(empty)" when there is none. An item stands for the entry at its place in the list.
[[nodiscard]] std::vector<MenuItem> recentFilesItems(const std::vector<std::string>& paths);

}  // namespace kelvara
