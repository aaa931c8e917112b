// The window's additions: the red bars in the Options dialog, the scenario items and Recent
// Files in the File menu, drag editing and the ringed node under the pointer, and Escape in the
// comparison and help windows.
#include <unistd.h>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <filesystem>

#include "app/comparison_form.h"
#include "app/analysis_window.h"
#include "app/analysis_windows.h"
#include "desktop/analysis_view.h"
#include "desktop/comparison_window.h"
#include "desktop/help_view.h"
#include "desktop/menu_bar.h"
#include "window_fixture.h"

namespace kelvara {
namespace {

// Adds a scratch folder for saved scenarios to the window fixture, along with menu lookup by path
// and drag helpers. Each drag helper sends one left-button event at the widget pixel that pixelOf
// gives for a point in twips of the plot's surface.
class WindowAdditionsTest : public WindowTest {
protected:
    WindowAdditionsTest()
    {
        // The process id keeps parallel test processes from sharing the folder. Emptying it first
        // drops anything an earlier run with the same id left behind.
        m_folder = std::filesystem::temp_directory_path() / ("kelvara_window_additions_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    // Removes the folder with every scenario a test saved in it, so Recent Files entries from one
    // test never point at files another test sees.
    ~WindowAdditionsTest() override { std::filesystem::remove_all(m_folder); }

    // Looks the item up by object name, which is its slash-separated menu path such as
    // "File/Recent Files". It throws rather than returning null, so a missing item fails with its
    // path instead of crashing on the dereference.
    QAction& action(const QString& path) const
    {
        auto* found = window->menuBar()->findChild<QAction*>(path);
        if (!found)
            throw std::runtime_error("no menu item " + path.toStdString());
        return *found;
    }

    // Captions of the Recent Files submenu in menu order. With no files the submenu still holds
    // one placeholder item, so the list is never empty.
    QStringList recentTexts() const
    {
        QStringList texts;
        for (const QAction* entry : action(QStringLiteral("File/Recent Files")).menu()->actions())
            texts.append(entry->text());
        return texts;
    }

    // A drag is press, any number of moves, then release, all at twip positions on the same plot.
    void press(const char* plotName, double x, double y)
    {
        QTest::mousePress(&plot(plotName), Qt::LeftButton, Qt::NoModifier, pixelOf(plotName, x, y));
    }
    void move(const char* plotName, double x, double y)
    {
        QTest::mouseMove(&plot(plotName), pixelOf(plotName, x, y));
    }
    void release(const char* plotName, double x, double y)
    {
        QTest::mouseRelease(&plot(plotName), Qt::LeftButton, Qt::NoModifier, pixelOf(plotName, x, y));
    }

    std::filesystem::path m_folder;
};

TEST_F(WindowAdditionsTest, ThePointerRingsTheNodeAClickMovesAndShowsItCanMoveIt)
{
    // A fifth of the surface height in twips. At x 1500 that height is a spot the test expects to
    // be near no node.
    const double gap = 0.2 * form.plots.surfaces.pictElev.height();
    // Over elevation node 6, three things must happen together: the form records the highlight,
    // the cursor becomes the horizontal resize arrow, and the surface draws exactly one ring.
    move("pictElev", 1500, 1086);
    ASSERT_TRUE(form.highlight());
    EXPECT_EQ(*form.highlight(), (MainForm::Highlight{"pictElev", 6}));
    EXPECT_EQ(plot("pictElev").cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(form.plots.surfaces.pictElev.circles().size(), 1u);

    move("pictElev", 1500, gap);
    EXPECT_FALSE(form.highlight());
    EXPECT_EQ(plot("pictElev").cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form.plots.surfaces.pictElev.circles().empty());

    move("pictProf", 1500, 1500);
    EXPECT_EQ(*form.highlight(), (MainForm::Highlight{"pictProf", 4}));
    EXPECT_EQ(plot("pictProf").cursor().shape(), Qt::SizeHorCursor);
    // Leaving the widget must clear the highlight, the ring and the cursor just as moving off a
    // node does.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plot("pictProf"), &leave);
    EXPECT_FALSE(form.highlight());
    EXPECT_TRUE(form.plots.surfaces.pictProf.circles().empty());
    EXPECT_EQ(plot("pictProf").cursor().shape(), Qt::ArrowCursor);
    // Hovering is no click.
    EXPECT_TRUE(form.labels.at("lblClickHere").visible);
}

TEST_F(WindowAdditionsTest, EscapeClosesTheComparisonAndTheHelpWindow)
{
    // The view is shown through the menu. Escape must hide the widget and also clear the form's
    // own visibility flag, so the two do not drift apart.
    action(QStringLiteral("Analysis/Compare with Data File")).trigger();
    ComparisonWindow& comparison = window->analysisView<ComparisonWindow>();
    ASSERT_TRUE(comparison.isVisible());
    QTest::keyClick(&comparison, Qt::Key_Escape);
    EXPECT_FALSE(comparison.isVisible());
    EXPECT_FALSE(form.windows.get<ComparisonForm>().visible());

    action(QStringLiteral("Help/Color Key")).trigger();
    HelpView& help = window->helpView();
    ASSERT_TRUE(help.isVisible());
    QTest::keyClick(&help, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
    EXPECT_FALSE(form.help.visible());
}

TEST_F(WindowAdditionsTest, TheProfilesReadOutShowsWhileDraggingAndGoesOnRelease)
{
    press("pictProf", 1300, 1086);
    move("pictProf", 1600, 1086);
    // The age read-out is shown only while the button is held. Release hides both the age and the
    // elevation labels.
    EXPECT_TRUE(find<QLabel>("lblJustAge").isVisible());
    release("pictProf", 1600, 1086);
    EXPECT_FALSE(find<QLabel>("lblJustAge").isVisible());
    EXPECT_FALSE(find<QLabel>("lblJustElev").isVisible());
}

TEST_F(WindowAdditionsTest, EscapeClosesEveryAnalysisWindow)
{
    // Covers each AnalysisView child. Its form-side window is found by name and opened there, and
    // refresh() carries that to the widget before it can be visible.
    for (AnalysisView* view : window->findChildren<AnalysisView*>()) {
        const std::string name = view->window().name();
        AnalysisWindow* analysis = form.windows.find(name);
        ASSERT_NE(analysis, nullptr) << name;
        analysis->open();
        window->refresh();
        ASSERT_TRUE(view->isVisible()) << name;
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(view->isVisible()) << name;
        EXPECT_FALSE(analysis->visible()) << name;
    }
}

TEST_F(WindowAdditionsTest, TheOptionsCheckBoxSwitchesTheRedBars)
{
    clickPlot("pictElev", 1500, 800);
    action(QStringLiteral("Options")).trigger();
    auto& box = find<QCheckBox>("chkMeasuredBars");
    EXPECT_FALSE(box.isChecked());
    // Counts the distance plot's drawing operations with the bars off. Turning them on must add
    // operations, which shows the plot was redrawn with bars.
    const std::size_t plainOperations = form.plots.surfaces.pictDist.operations().size();
    box.click();
    QTest::mouseClick(&find<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(host.messages.empty());
    // OK stores the ticked box as 1 in the workspace switches. Reopening the dialog must read that
    // value back into the box.
    EXPECT_EQ(workspace.switches.ShowMeasuredBars, 1);
    EXPECT_GT(form.plots.surfaces.pictDist.operations().size(), plainOperations);
    action(QStringLiteral("Options")).trigger();
    EXPECT_TRUE(find<QCheckBox>("chkMeasuredBars").isChecked());
}

TEST_F(WindowAdditionsTest, TheCentralAgeBlockIsShownUnderTheDataColumn)
{
    EXPECT_EQ(find<QLabel>("lblCentralTitle").text(), QStringLiteral("Central age:"));
    // The caption fits its box whole: no shortened text with the caption as its tool tip.
    const QLabel& central = find<QLabel>("lblDATcentral");
    // The label must show the full caption. An empty tool tip confirms no shortened form was used.
    EXPECT_EQ(central.text(), QString::fromStdString(form.caption("lblDATcentral")));
    EXPECT_TRUE(central.toolTip().isEmpty());
    EXPECT_TRUE(find<QLabel>("lblDATpooled").isVisible());
    // The pooled label must end at or above the top of chkRandom, so the block never overlaps that
    // check box.
    EXPECT_LE(find<QLabel>("lblDATpooled").geometry().bottom(), find<QWidget>("chkRandom").geometry().top());
}

TEST_F(WindowAdditionsTest, RecentFilesIsBuiltAgainWhenTheListChanges)
{
    // Before any save, the only entry is the disabled placeholder.
    EXPECT_EQ(recentTexts(), QStringList{QStringLiteral("(&empty)")});
    EXPECT_FALSE(action(QStringLiteral("File/Recent Files")).menu()->actions().at(0)->isEnabled());

    clickPlot("pictProf", 900, 1200);
    const std::string scenario = (m_folder / "kept.json").string();
    // The recording host answers the Save dialog with this path, so no real dialog opens.
    host.queueDialogAnswer(scenario);
    action(QStringLiteral("File/Save Scenario")).trigger();
    ASSERT_TRUE(host.messages.empty());
    const QStringList texts = recentTexts();
    ASSERT_EQ(texts.size(), 1);
    // withoutMnemonic drops the accelerator marker the menu adds to the caption, leaving the saved
    // path.
    EXPECT_EQ(withoutMnemonic(texts.at(0)).toStdString(), scenario);

    const SynthesisModel saved = form.workspace.model;
    // Changes the model after saving. Reopening the scenario from Recent Files must then bring
    // SyntAge back to the saved value.
    clickPlot("pictProf", 2000, 400);
    // The item's object name ends in the full file path, below the Recent Files submenu.
    action(QStringLiteral("File/Recent Files/") + QString::fromStdString(scenario)).trigger();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(form.workspace.model.SyntAge, saved.SyntAge);
    // Reopening rebuilds the list and keeps this file first.
    EXPECT_EQ(withoutMnemonic(recentTexts().at(0)).toStdString(), scenario);
}

TEST_F(WindowAdditionsTest, DraggingMovesThePressedNodeWithThePointerAndReleaseEndsIt)
{
    press("pictProf", 1300, 1086);
    // The press picks the node that the following moves will carry.
    const auto clicked = form.workspace.model.ProfNode;
    move("pictProf", 1500, 1300);
    EXPECT_NE(form.workspace.model.ProfNode, clicked);
    // Read after the first move. Further moves leave the click's Y unchanged while X follows the
    // pointer.
    const float pressY = form.workspace.model.ProfClickY;
    move("pictProf", 1650, 300);
    EXPECT_EQ(form.workspace.model.ProfClickY, pressY);
    // Twips per pixel is the surface width over the widget width. Two pixels of that cover the
    // integer truncation in pixelOf.
    EXPECT_NEAR(form.workspace.model.ProfClickX, 1650, 2 * form.plots.surfaces.pictProf.width() / plot("pictProf").width());
    release("pictProf", 1650, 300);
    const auto released = form.workspace.model.ProfNode;
    // After release, a move is only a hover, so the node chosen by the drag stays put.
    move("pictProf", 400, 300);
    EXPECT_EQ(form.workspace.model.ProfNode, released);
}

}  // namespace
}  // namespace kelvara
