/*
 * Tests the Options and Help windows of the main window. The fixture opens a window by triggering
 * the menu action named by its path, and types into fields with key clicks. Each test checks both
 * the Qt widgets and the form model behind them. Messages, beeps and opened links go to host, so
 * refusals are counted there. choose returns while Options stays open, so the tests act on it
 * directly.
 */
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

#include "desktop/help_view.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

class DialogsTest : public WindowTest {
protected:
    // The action's object name is its menu path. The assertion names the path when no such action
    // exists.
    void choose(const char* path)
    {
        auto* action = window->menuBar()->findChild<QAction*>(QString::fromUtf8(path));
        ASSERT_NE(action, nullptr) << path;
        action->trigger();
    }

    // Selecting everything first makes the typed text replace the field. An empty text is sent as
    // Delete so that the selection is cleared.
    void type(const char* field, const char* text)
    {
        QLineEdit& box = find<QLineEdit>(field);
        box.selectAll();
        if (*text == '\0')
            QTest::keyClick(&box, Qt::Key_Delete);
        else
            QTest::keyClicks(&box, QString::fromUtf8(text));
    }

    // The dialog is looked up by name on each call rather than held.
    QDialog& options() { return find<QDialog>("frmOptions"); }

    // Activates a window and waits until the desktop has given it the focus.
    static bool focusMovesTo(QWidget& widget)
    {
        widget.activateWindow();
        // Activation is asynchronous on the desktop. qWaitFor polls until the focus arrives, and
        // returns false if its timeout passes first.
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == widget.windowHandle(); });
    }
};

TEST_F(DialogsTest, RefusedOkKeepsTheDialogOpenWithTheFieldEmptiedAndFocused)
{
    choose("Options");
    // "abc" is refused as not numeric. The dialog stays open, the field is emptied and focused,
    // and lblFTyoung keeps 100.
    type("txtMinFT", "abc");
    QTest::mouseClick(&find<QPushButton>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The entered valaue is not numeric!");
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(options().isVisible());
    EXPECT_EQ(find<QLineEdit>("txtMinFT").text(), QString());
    EXPECT_EQ(options().focusWidget(), &find<QLineEdit>("txtMinFT"));
    EXPECT_EQ(form.caption("lblFTyoung"), "100");

    // Check 6 focuses the maximum without emptying it.
    type("txtMinFT", "0");
    // A minimum of 0 and a maximum of 20 are both numeric but are refused as a range. This time
    // the field keeps its text.
    type("txtMaxFT", "20");
    QTest::mouseClick(&find<QPushButton>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "Too short age range ot too broad bins!");
    EXPECT_EQ(find<QLineEdit>("txtMaxFT").text(), QStringLiteral("20"));
    EXPECT_EQ(options().focusWidget(), &find<QLineEdit>("txtMaxFT"));
}

TEST_F(DialogsTest, OkAppliesTheEntriesAndCloses)
{
    choose("Options");
    type("txtMinFT", "120");
    type("txtMaxFT", "300");
    // The click at (5, 5), inside the box, leaves ShowHorizLines at 0 once OK applies it.
    QTest::mouseClick(&find<QCheckBox>("chkHorizLines"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(&find<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(options().isVisible());
    EXPECT_FALSE(form.options.visible());
    // OK copies the maximum of 300 to lblFTold and the minimum of 120 to lblFTyoung2.
    EXPECT_EQ(find<QLabel>("lblFTold").text(), QStringLiteral("300"));
    EXPECT_EQ(find<QLabel>("lblFTyoung2").text(), QStringLiteral("120"));
    EXPECT_EQ(workspace.switches.ShowHorizLines, 0);
}

TEST_F(DialogsTest, CancelAndEscapeChangeNothing)
{
    choose("Options");
    type("txtMaxFT", "500");
    QTest::mouseClick(&find<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(options().isVisible());
    EXPECT_FALSE(form.options.visible());
    // The typed 500 was dropped, so the label still shows the starting 200, and reopening shows
    // 200 too.
    EXPECT_EQ(form.caption("lblFTold"), "200");

    choose("Options");
    EXPECT_EQ(find<QLineEdit>("txtMaxFT").text(), QStringLiteral("200"));
    // Escape closes the dialog as Cancel does, and the form model sees it hidden.
    QTest::keyClick(&options(), Qt::Key_Escape);
    EXPECT_FALSE(options().isVisible());
    EXPECT_FALSE(form.options.visible());
}

TEST_F(DialogsTest, ComingBackFromTheMainWindowRefillsTheDialog)
{
    choose("Options");
    ASSERT_TRUE(focusMovesTo(options()));
    type("txtMaxFT", "999");
    // Unconfirmed entries survive a message box, which belongs to the dialog...
    QWindow box;
    // An application-modal window takes the focus from the dialog and returns it on close; the
    // typed 999 survives.
    box.setModality(Qt::ApplicationModal);
    box.show();
    box.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &box; }));
    box.close();
    ASSERT_TRUE(focusMovesTo(options()));
    EXPECT_EQ(find<QLineEdit>("txtMaxFT").text(), QStringLiteral("999"));
    // ...but not a visit to the main window.
    ASSERT_TRUE(focusMovesTo(*window));
    ASSERT_TRUE(focusMovesTo(options()));
    EXPECT_EQ(find<QLineEdit>("txtMaxFT").text(), QStringLiteral("200"));
    EXPECT_EQ(form.options.fields.txtMaxFT, "200");
}

TEST_F(DialogsTest, HelpShowsOneWindowWhoseTextIsReplaced)
{
    // The Help items share one HelpView named frmHelp_1 and swap the text of its lblH1 label.
    choose("Help/Color Key");
    auto& help = find<HelpView>("frmHelp_1");
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help"));
    const QString colorKey = find<QLabel>("lblH1").text();
    EXPECT_TRUE(colorKey.contains(QStringLiteral("Blue: synthetic data.\n\n")));
    EXPECT_TRUE(colorKey.endsWith(QStringLiteral("\n\nThanks for their kind permission.")));
    // Line ends in the help text are \n only.
    EXPECT_FALSE(colorKey.contains(QLatin1Char('\r')));

    choose("Help/Scope of the Program");
    EXPECT_TRUE(find<QLabel>("lblH1").text().startsWith(QStringLiteral("Kelvara is a Windows program")));
    // A second topic reuses the same window instead of opening another.
    EXPECT_EQ(window->findChildren<HelpView*>().size(), 1);

    QTest::mouseClick(&find<QPushButton>("cmdClose"), Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
    EXPECT_FALSE(form.help.visible());
}

TEST_F(DialogsTest, OnlineHelpOpensTheWebPageWithoutTheHelpWindow)
{
    // The online item opens exactly one link through host and leaves the help window hidden.
    choose("Help/Online Explanation and Download");
    EXPECT_EQ(host.openedUrls.size(), 1u);
    EXPECT_FALSE(find<HelpView>("frmHelp_1").isVisible());
}

}  // namespace
}  // namespace kelvara
