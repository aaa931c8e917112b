#include "app/menus.h"

#include "platform/utf8_text.h"

namespace kelvara {
namespace {

MenuItem item(std::string caption, bool checked = false, std::vector<MenuItem> items = {})
{
    return MenuItem{std::move(caption), checked, true, std::move(items)};
}

// An item that shows a check mark while what it switches on is shown.
MenuItem checkable(std::string caption)
{
    MenuItem result = item(std::move(caption));
    result.checkable = true;
    return result;
}

}  // namespace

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
    if (paths.empty())
        return {MenuItem{"(empty)", false, false, {}}};
    std::vector<MenuItem> items;
    for (const std::string& path : paths)
        items.push_back(item(displayText(path)));
    return items;
}

std::vector<MenuItem> mainWindowMenus()
{
    return {
        item("File", false,
             {item("Load Elevation File"), item("Load CL Data File"),
              item("Import", false, {item("Import CL Age File"), item("Import Binomfit Data File")}), item("-"),
              item("Open Scenario"), item("Save Scenario"), item("Recent Files", false, recentFilesItems({})),
              item("Export", false,
                   {item("Plots as PNG"), item("Plots as SVG"), item("Plots as PDF"), item("Synthetic Sample as CSV"),
                    item("Working Set as CSV"), item("Measured Grains as CSV")}),
              item("-"), item("Exit")}),
        item("Resolution", false, {item("7 layers", true), item("11 layers")}),
        item("Options"),
        item("Analysis", false,
             {item("Compare with Data File"), checkable("Track-Count Simulation"), item("Power Curve")}),
        item("Help", false,
             {item("Scope of the Program"), item("Color Key"), item("Online Explanation and Download"),
              item("Thanks"), item("Simulation Models")}),
    };
}

}  // namespace kelvara
