/*
 * Tests runInBackground, which runs a callable that receives a MonteCarloControl while the caller
 * waits, and returns whether the work completed. Each test shows a window, then calls
 * runInBackground on it. Timers posted beforehand with QTimer::singleShot fire while the call is
 * still waiting, so events keep flowing during the wait. The three tests check that short work
 * shows no progress dialog, that the dialog's button cancels the work, and that a click on the
 * window is held back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "desktop/background_run.h"

namespace kelvara {
namespace {

using namespace std::chrono_literals;

// Returns the first visible progress dialog among the top-level widgets, or nullptr. Tests call it
// both during a run and after it, to check that the dialog has gone.
QProgressDialog* visibleProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(BackgroundRun, QuickWorkFinishesWithoutShowingTheDialog)
{
    QWidget window;
    window.show();
    bool sawDialog = false;
    int threads = 0;
    // The work records the thread count the control offers. Fifty empty runs return at once, so
    // the call should complete before the dialog's show delay.
    const bool completed = runInBackground(&window, "Working", [&](const MonteCarloControl& control) {
        threads = control.threads;
        // runMonteCarlo returns true here because nothing cancels it.
        const bool quick = runMonteCarlo(50, 1, control, [](int, UniformGenerator&) {});
        EXPECT_TRUE(quick);
    });
    sawDialog = visibleProgressDialog() != nullptr;
    EXPECT_TRUE(completed);
    EXPECT_GE(threads, 1);
    EXPECT_FALSE(sawDialog);
}

// Work that runs until it is cancelled: the dialog shows after the delay, and its Cancel button
// stops the work and makes the run report a cancellation.
TEST(BackgroundRun, CancelFromTheDialogStopsTheWork)
{
    QWidget window;
    window.show();
    bool dialogShown = false;
    // Fires 600 ms in, while runInBackground is still waiting. The first QPushButton child found
    // on the dialog is taken as its Cancel button.
    QTimer::singleShot(600ms, [&] {
        if (QProgressDialog* dialog = visibleProgressDialog()) {
            dialogShown = true;
            if (auto* cancel = dialog->findChild<QPushButton*>())
                QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    std::atomic<int> finishedRuns{0};
    const auto start = std::chrono::steady_clock::now();
    const bool completed = runInBackground(&window, "Working", [&](const MonteCarloControl& control) {
        // A copy of the control limited to one thread makes the runs go one after another. 5000
        // runs of at least 1 ms each take at least 5 s, so a cancel at 600 ms cuts them short.
        MonteCarloControl single = control;
        single.threads = 1;
        (void)runMonteCarlo(5000, 1, single, [&](int, UniformGenerator&) {
            std::this_thread::sleep_for(1ms);
            ++finishedRuns;
        });
    });
    // Cancellation makes the call return false. Fewer than 5000 finished runs shows the work
    // stopped early, and the 10 s bound guards against a hang.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(dialogShown);
    EXPECT_LT(finishedRuns.load(), 5000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(visibleProgressDialog(), nullptr);
}

// While the work runs, a click on the window does not reach it.
TEST(BackgroundRun, HoldsBackInputToTheWindow)
{
    QWidget window;
    auto* button = new QPushButton("Press", &window);
    window.show();
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    // The click is sent 50 ms in, while the 150 ms of work still runs.
    QTimer::singleShot(50ms, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    const bool completed = runInBackground(&window, "Working",
                                           [](const MonteCarloControl&) { std::this_thread::sleep_for(150ms); });
    EXPECT_TRUE(completed);
    EXPECT_EQ(presses, 0);
    // After the run the same click does reach the button.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace kelvara
