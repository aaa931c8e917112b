// Catchment ▸ "Load Catchment" on the desktop: the modal dialog and the load on a worker thread.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "window_fixture.h"

namespace kelvara {
namespace {

// Fixture for the catchment dialog, which opens modally from the Catchment menu.
class CatchmentDialogTest : public WindowTest {
protected:
    // The actions are posted before the menu item is triggered. Because the dialog is modal,
    // trigger does not return until the dialog closes, so the zero-delay timer runs inside the
    // dialog's loop and finds it as the active modal widget. inDialog must close the dialog.
    void chooseLoad(const std::function<void(QDialog&)>& inDialog)
    {
        // Capturing inDialog by reference holds because the timer fires before chooseLoad returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("dlgCatchment"));
            inDialog(*dialog);
        });
        window->menuBar()->findChild<QAction*>(QStringLiteral("Catchment/Load Catchment"))->trigger();
    }

    // Sets the named line edit's text directly rather than with key clicks. The box must exist.
    static void type(QDialog& dialog, const char* box, const std::string& text)
    {
        dialog.findChild<QLineEdit*>(QString::fromUtf8(box))->setText(QString::fromStdString(text));
    }
};

TEST_F(CatchmentDialogTest, OkLoadsTheCatchmentAndCancelLoadsNothing)
{
    chooseLoad([](QDialog& dialog) {
        type(dialog, "txtCatchmentDem", joinPath(programFolder(), "demo-catchment-dem.tif"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCatchmentCancel"))->click();
    });
    // Cancel leaves no catchment in the workspace.
    EXPECT_EQ(form.workspace.catchment(), nullptr);

    chooseLoad([](QDialog& dialog) {
        // Cancel let go of what was typed.
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("txtCatchmentDem"))->text().isEmpty());
        type(dialog, "txtCatchmentDem", joinPath(programFolder(), "demo-catchment-dem.tif"));
        auto* area = dialog.findChild<QComboBox*>(QStringLiteral("cboCatchmentArea"));
        // The area mode is picked by its item data, not by its position in the list.
        area->setCurrentIndex(area->findData(QStringLiteral("outline")));
        type(dialog, "txtCatchmentOutline", joinPath(programFolder(), "demo-catchment-outline.geojson"));
        type(dialog, "txtCatchmentBedrock", joinPath(programFolder(), "demo-catchment-bedrock.csv"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCatchmentOk"))->click();
    });
    ASSERT_NE(form.workspace.catchment(), nullptr);
    EXPECT_EQ(form.workspace.catchment()->inputs.area, "outline");
    // The demo bedrock file yields 14 entries.
    EXPECT_EQ(form.workspace.catchment()->bedrock.size(), 14u);
    EXPECT_EQ(form.caption("lblELEVfile"), "demo-catchment-dem.tif");
    // The load raised no message through the host.
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace kelvara
