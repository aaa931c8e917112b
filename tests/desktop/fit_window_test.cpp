// Analysis ▸ "Fit Profile to Data File" on the desktop: the modal dialog, the fit on worker
// threads with Cancel, and the report window.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "window_fixture.h"

namespace kelvara {
namespace {

using namespace std::chrono_literals;

// Fixture for the fit dialog, which opens modally from the Analysis menu. Its helpers reach the
// dialog's controls by object name.
class FitWindowTest : public WindowTest {
protected:
    // Chooses the menu item, and `inDialog` acts on the fit's dialog once it is up.
    void chooseFit(const std::function<void(QDialog&)>& inDialog)
    {
        // The zero-delay timer fires inside the modal dialog's loop once trigger has opened it, so
        // the dialog is the active modal widget. inDialog must close the dialog, or trigger does
        // not return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("dlgFit"));
            inDialog(*dialog);
        });
        auto* item = window->menuBar()->findChild<QAction*>(QStringLiteral("Analysis/Fit Profile to Data File"));
        // A missing menu item fails the test here.
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // Each fit in these tests uses 2 chains; only the step count varies.
    static void fill(QDialog& dialog, const char* steps)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtFitSteps"))->setText(QString::fromUtf8(steps));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtFitChains"))->setText(QStringLiteral("2"));
    }

    static void press(QDialog& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(QString::fromUtf8(button))->click();
    }
};

TEST_F(FitWindowTest, OkFitsAndShowsTheReport)
{
    // The click gives a synthesis for the fit to work on.
    clickPlot("pictElev", 1500, 700);
    chooseFit([](QDialog& dialog) {
        // With 300 steps OK runs the fit to its end, and the report window then shows the
        // predictive check.
        fill(dialog, "300");
        press(dialog, "cmdFitOk");
    });
    ASSERT_NE(form.workspace.profileFit(), nullptr);
    const auto& report = find<QPlainTextEdit>("txtFitReport");
    EXPECT_TRUE(report.isVisible());
    EXPECT_TRUE(report.toPlainText().contains(QStringLiteral("Predictive check")));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FitWindowTest, ARefusedFieldAsksAgainAndCancelChangesNothing)
{
    clickPlot("pictElev", 1500, 700);
    // The nodes are saved to show that a refused and then cancelled fit leaves them untouched.
    const auto before = form.workspace.model.ProfNode;
    chooseFit([this](QDialog& dialog) {
        // "many" is not a number, so OK is refused.
        fill(dialog, "many");
        // The refusal's message, then the dialog again: cancel it there.
        QTimer::singleShot(0, [this] {
            auto* again = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(again, nullptr);
            // The reopened dialog keeps the refused text.
            EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("txtFitSteps"))->text(), QStringLiteral("many"));
            press(*again, "cmdFitCancel");
        });
        press(dialog, "cmdFitOk");
    });
    // The refusal is the only message; Cancel adds none.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(form.workspace.profileFit(), nullptr);
    EXPECT_EQ(form.workspace.model.ProfNode, before);
    EXPECT_FALSE(form.fitDialog.visible());
}

TEST_F(FitWindowTest, CancellingARunningFitLeavesTheWindowAndItsHistoryAsTheyWere)
{
    clickPlot("pictElev", 1500, 700);
    // The model, the unsaved flag and the profile plot's operation count are saved to compare
    // after the cancel.
    const auto before = form.workspace.model;
    const bool unsaved = form.unsavedChanges();
    const auto profile = form.plots.surfaces.pictProf.operations().size();
    // Cancel as soon as the progress dialog shows, however long a busy machine takes to get there.
    QTimer watch;
    // Checks every 50 ms, cancels the first visible progress dialog and then stops itself, so it
    // cancels only once.
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible()) {
                progress->cancel();
                watch.stop();
            }
    });
    chooseFit([&watch](QDialog& dialog) {
        // 200000 steps keep the fit running long enough for the watch to catch the progress
        // dialog.
        fill(dialog, "200000");
        // Started just before OK, so the watch is ticking while the fit runs inside the press.
        watch.start(50ms);
        press(dialog, "cmdFitOk");
    });
    EXPECT_EQ(form.workspace.profileFit(), nullptr);
    EXPECT_EQ(form.workspace.model.ProfNode, before.ProfNode);
    EXPECT_EQ(form.workspace.model.SyntAge, before.SyntAge);
    EXPECT_EQ(form.plots.surfaces.pictProf.operations().size(), profile);
    // Cancelling also leaves the unsaved-changes flag as it was.
    EXPECT_EQ(form.unsavedChanges(), unsaved);
    EXPECT_TRUE(host.messages.empty());
    // The only step to undo is the click.
    auto* undo = window->menuBar()->findChild<QAction*>(QStringLiteral("Edit/Undo"));
    undo->trigger();
    // One undo disables the item, so the cancelled fit added no step to the history.
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(FitWindowTest, WithACatchmentsBedrockAgesTheDialogOffersTheElevationCurve)
{
    clickPlot("pictElev", 1500, 700);
    // Without bedrock ages the dialog has neither the elevation curve's locks nor the bedrock box.
    chooseFit([](QDialog& dialog) {
        // With no catchment the dialog has no such controls, so findChild returns null.
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("chkFitBedrock")), nullptr);
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("chkFitElevLock1")), nullptr);
        press(dialog, "cmdFitCancel");
    });

    CatchmentInputs inputs;
    inputs.dem = joinPath(programFolder(), "demo-catchment-dem.tif");
    inputs.area = "outline";
    inputs.outline = joinPath(programFolder(), "demo-catchment-outline.geojson");
    inputs.bedrock = joinPath(programFolder(), "demo-catchment-bedrock.csv");
    // Loads the demo catchment directly, without going through the Catchment dialog. The assertion
    // prints the load error if this fails.
    auto loaded = loadCatchmentInputs(inputs);
    ASSERT_TRUE(loaded) << loaded.error().describe();
    // The loaded value is moved into a shared const catchment, which the workspace takes.
    form.workspace.replaceCatchment(std::make_shared<const LoadedCatchment>(std::move(loaded.value())));
    // With the catchment in place and its curve in use, the dialog below offers the bedrock box.
    form.workspace.useCatchmentCurve();

    chooseFit([](QDialog& dialog) {
        auto* bedrock = dialog.findChild<QCheckBox*>(QStringLiteral("chkFitBedrock"));
        ASSERT_NE(bedrock, nullptr);
        // The bedrock box starts checked and names the 14 loaded ages.
        EXPECT_TRUE(bedrock->isChecked());
        EXPECT_TRUE(bedrock->text().contains(QStringLiteral("14 bedrock ages")));
        auto* free = dialog.findChild<QComboBox*>(QStringLiteral("cboFitFree"));
        // The elevation curve is chosen as the free part by its item data, and chkFitElevLock1
        // locks its lowest node.
        free->setCurrentIndex(free->findData(QStringLiteral("elevation")));
        dialog.findChild<QCheckBox*>(QStringLiteral("chkFitElevLock1"))->setChecked(true);
        fill(dialog, "300");
        press(dialog, "cmdFitOk");
    });
    EXPECT_TRUE(host.messages.empty());
    const ProfileFit* fit = form.workspace.profileFit();
    ASSERT_NE(fit, nullptr);
    // movedElevation reports that the fit varied the elevation curve.
    ASSERT_TRUE(fit->movedElevation());
    EXPECT_EQ(fit->bedrockSamples, 14u);
    // The locked lowest node stays where it was drawn; the profile stays as drawn too.
    EXPECT_EQ(fit->elevationBands.front().lo, fit->elevationBands.front().hi);
    EXPECT_EQ(fit->ageBands.back().lo, fit->ageBands.back().hi);
    // The report adds an elevation curve section when that curve was fitted.
    EXPECT_TRUE(find<QPlainTextEdit>("txtFitReport").toPlainText().contains(QStringLiteral("Elevation curve:")));
}

}  // namespace
}  // namespace kelvara
