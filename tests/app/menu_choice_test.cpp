/*
 * Checks that findMenuChoice follows a path of captions through the main window's menu tree and
 * gives back a command and index only when the path ends on an enabled item without a submenu. One
 * parameterised test runs every caption path; a separate test covers disabled items.
 */
#include <gtest/gtest.h>

#include "app/menus.h"

namespace kelvara {
namespace {

// One caption path with the command and index it should yield; cases that lead nowhere leave index
// at 0.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> captions;
    // "" when the captions lead to no command.
    const char* command;
    int index = 0;
};

class MenuChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MenuChoiceTest, CaptionsLeadToTheCommandOfAnEnabledItemWithoutASubmenu)
{
    const ChoiceCase& given = GetParam();
    std::vector<MenuItem> menus = mainWindowMenus();
    // Replaces the submenu at menus[0].items[6] with entries for two paths, so the recent_entry
    // case has "/a/two.zir" to find.
    menus[0].items[6].items = recentFilesItems({"/a/one.zir", "/a/two.zir"});
    const auto choice = findMenuChoice(menus, given.captions);
    // An empty expected command means the path must yield no choice at all.
    if (std::string(given.command).empty()) {
        EXPECT_FALSE(choice) << choice->command;
        return;
    }
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->command, given.command);
    // The index is the item's position among its parent's items: "11 layers" follows "7 layers" at
    // slot 0, so it gives 1.
    EXPECT_EQ(choice->index, given.index);
}

// Each generated test takes its name from the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuChoiceTest,
    ::testing::Values(ChoiceCase{"top_level_item", {"Options"}, "options", 3},
                      ChoiceCase{"item", {"Resolution", "11 layers"}, "resolution-11", 1},
                      ChoiceCase{"submenu_item", {"File", "Import", "Import Binomfit Data File"}, "import-binomfit", 1},
                      ChoiceCase{"recent_entry", {"File", "Recent Files", "/a/two.zir"}, "recent-file", 1},
                      ChoiceCase{"analysis_window", {"Analysis", "Power Curve"}, "window:power", 2},
                      ChoiceCase{"a_menu_is_not_an_item", {"File"}, ""},
                      ChoiceCase{"a_submenu_is_not_an_item", {"File", "Export"}, ""},
                      ChoiceCase{"captions_past_an_item", {"Help", "Thanks", "More"}, ""},
                      ChoiceCase{"options_takes_no_item", {"Options", "Anything"}, ""},
                      ChoiceCase{"separator", {"File", "-"}, ""},
                      ChoiceCase{"unknown_caption", {"File", "Print"}, ""},
                      ChoiceCase{"no_captions", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuChoice, ADisabledItemLeadsNowhere)
{
    EXPECT_FALSE(findMenuChoice(mainWindowMenus(), {"File", "Recent Files", "(empty)"}));
    std::vector<MenuItem> menus = mainWindowMenus();
    // Turning off the first item of menus[2] makes the "7 layers" path below lead nowhere.
    menus[2].items[0].enabled = false;
    EXPECT_FALSE(findMenuChoice(menus, {"Resolution", "7 layers"}));
    // Undo and Redo wait for something to undo.
    EXPECT_FALSE(findMenuChoice(mainWindowMenus(), {"Edit", "Undo"}));
}

}  // namespace
}  // namespace kelvara
