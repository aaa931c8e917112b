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
};

// The menu bar: "File", "Resolution", "Options" (no items: choosing it opens the dialog), "Help".
[[nodiscard]] std::vector<MenuItem> mainWindowMenus();

}  // namespace kelvara
