/*
 * Checks that the main window's menu bar mirrors the form's menu description and passes its
 * actions on to the form. expectMatches walks the menu bar's QActions beside mainWindowMenus() and
 * recurses into submenus, and actionFor finds an action by its object name, such as "Edit/Undo",
 * anywhere under the menu bar. Each test works through the WindowTest fixture's window, form,
 * host, clickPlot and find, then reads back widget state or the form's model. Undo and redo,
 * shortcuts, the resolution items, the options dialog, right clicks, exit and a cancelled file
 * dialog are covered.
 */
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/menus.h"
#include "desktop/form_canvas.h"
#include "desktop/menu_bar.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

// Compares a menu's actions with the form's items: captions, separators, submenus, and one
// distinct mnemonic per entry.
void expectMatches(const QList<QAction*>& actions, const std::vector<MenuItem>& items, const std::string& where)
{
    // The ASSERT ends this call on a size mismatch, so the indexing below never runs past the
    // actions list; where names the menu in the failure output.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << where;
    // Holds the lowercased mnemonic letters of this level only; each recursive call starts with an
    // empty string, so a submenu may reuse a letter of its parent.
    QString mnemonics;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const QAction& action = *actions[static_cast<qsizetype>(index)];
        const MenuItem& item = items[index];
        // "-" in the form's items stands for a separator, which has no mnemonic and adds nothing
        // to mnemonics.
        if (item.caption == "-") {
            EXPECT_TRUE(action.isSeparator()) << where << " item " << index;
            continue;
        }
        // withoutMnemonic removes the marker so the text compares with the form's caption, e.g.
        // "Load &CL Data File" against "Load CL Data File".
        EXPECT_EQ(withoutMnemonic(action.text()).toStdString(), item.caption) << where;
        const qsizetype marker = action.text().indexOf(QLatin1Char('&'));
        ASSERT_GE(marker, 0) << item.caption << " has no mnemonic";
        // Lowercased so that "F" and "f" count as the same mnemonic.
        const QChar letter = action.text().at(marker + 1).toLower();
        EXPECT_FALSE(mnemonics.contains(letter)) << item.caption << " repeats a mnemonic";
        mnemonics += letter;
        // An item with children must carry a submenu, checked recursively with its own caption as
        // the label in failure messages.
        if (!item.items.empty()) {
            ASSERT_NE(action.menu(), nullptr) << item.caption;
            expectMatches(action.menu()->actions(), item.items, item.caption);
        }
    }
}

// findChild searches every descendant of the menu bar by object name; a miss throws, so the test
// fails with the path in the message instead of dereferencing null.
QAction& actionFor(const MainWindow& window, const char* path)
{
    auto* action = window.menuBar()->findChild<QAction*>(QString::fromUtf8(path));
    if (!action)
        throw std::runtime_error(std::string("no menu item ") + path);
    return *action;
}

using MenuBarTest = WindowTest;

// Undo follows a click and is greyed out again once everything is undone; the title bar marks
// the unsaved change meanwhile.
TEST_F(MenuBarTest, UndoTakesBackAClickAndTheTitleMarksTheChange)
{
    // The fixture's window starts with nothing to undo.
    QAction& undo = actionFor(*window, "Edit/Undo");
    EXPECT_FALSE(undo.isEnabled());
    const auto before = form.workspace.model.ElevNode;
    clickPlot("pictElev", 1500, 700);
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_TRUE(window->isWindowModified());
    // trigger() runs the action just as choosing it from the menu would.
    undo.trigger();
    EXPECT_EQ(form.workspace.model.ElevNode, before);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(actionFor(*window, "Edit/Redo").isEnabled());
    // Undoing back to the starting state clears the unsaved-change mark again.
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(MenuBarTest, CarriesTheExactCaptions)
{
    expectMatches(window->menuBar()->actions(), mainWindowMenus(), "menu bar");
    // Options has no submenu: choosing it opens the options dialog directly.
    EXPECT_EQ(actionFor(*window, "Options").menu(), nullptr);
}

TEST_F(MenuBarTest, HasTheStandardShortcuts)
{
    // toString gives the portable text form of the key sequence, so these strings do not depend on
    // the platform.
    EXPECT_EQ(actionFor(*window, "File/Load CL Data File").shortcut().toString(), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(actionFor(*window, "File/Exit").shortcut().toString(), QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(actionFor(*window, "Edit/Undo").shortcut().toString(), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(actionFor(*window, "Edit/Redo").shortcut().toString(), QStringLiteral("Ctrl+Shift+Z"));
}

TEST_F(MenuBarTest, ResolutionItemsFollowTheForm)
{
    QAction& seven = actionFor(*window, "Resolution/7 layers");
    QAction& eleven = actionFor(*window, "Resolution/11 layers");
    EXPECT_TRUE(seven.isChecked());
    EXPECT_FALSE(eleven.isChecked());
    // The two resolution items behave as a pair: choosing 11 layers clears the model's sevenLayers
    // flag and unchecks 7 layers.
    eleven.trigger();
    EXPECT_FALSE(form.workspace.model.sevenLayers);
    EXPECT_FALSE(seven.isChecked());
    EXPECT_TRUE(eleven.isChecked());
    // Choosing the checked item again leaves it checked.
    eleven.trigger();
    EXPECT_TRUE(eleven.isChecked());
    // Items outside the resolution pair are plain actions that cannot be checked.
    EXPECT_FALSE(actionFor(*window, "File/Exit").isCheckable());
}

TEST_F(MenuBarTest, OptionsOpensTheDialogFilledFromTheWindow)
{
    actionFor(*window, "Options").trigger();
    auto& dialog = find<QDialog>("frmOptions");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(form.options.visible());
    EXPECT_EQ(find<QLineEdit>("txtMaxFT").text(), QStringLiteral("200"));
    EXPECT_EQ(find<QLineEdit>("txtMinFT").text(), QStringLiteral("100"));
    EXPECT_EQ(find<QLineEdit>("txtBarW").text(), QStringLiteral("10"));
    // The maximum elevation field is compared with the lblMAXelev caption rather than a fixed
    // number.
    EXPECT_EQ(find<QLineEdit>("txtMaxElev").text(), QString::fromStdString(form.caption("lblMAXelev")));
    EXPECT_TRUE(find<QCheckBox>("chkHorizLines").isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkFreqDist").isChecked());
}

TEST_F(MenuBarTest, RightClicksOpenTheOptionsWhereTheFormSaysSo)
{
    // The same right click opens the options over pictDist and over the window background, but not
    // over pictRethati.
    clickPlot("pictRethati", 100, 100, Qt::RightButton);
    EXPECT_FALSE(find<QDialog>("frmOptions").isVisible());
    clickPlot("pictDist", 100, 100, Qt::RightButton);
    EXPECT_TRUE(find<QDialog>("frmOptions").isVisible());
    // reject() closes the dialog as Cancel would, and the form's options state follows it.
    find<QDialog>("frmOptions").reject();
    EXPECT_FALSE(form.options.visible());
    // The window background, at its top left corner.
    QTest::mouseClick(&window->canvas(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(find<QDialog>("frmOptions").isVisible());
}

TEST_F(MenuBarTest, ExitClosesTheWindow)
{
    // Options is opened first so the test can see Exit close the dialog together with the window.
    actionFor(*window, "Options").trigger();
    actionFor(*window, "File/Exit").trigger();
    EXPECT_TRUE(form.exitRequested);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(find<QDialog>("frmOptions").isVisible());
}

TEST_F(MenuBarTest, CancelledFileDialogChangesNothing)
{
    const std::string dataFile = form.caption("lblDATfile");
    actionFor(*window, "File/Load CL Data File").trigger();
    // The fixture's host records the file dialog request; with the dialog cancelled, no message
    // appears and the data file caption stays the same.
    EXPECT_EQ(host.dialogs.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(form.caption("lblDATfile"), dataFile);
}

}  // namespace
}  // namespace kelvara
