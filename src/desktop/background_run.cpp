/*
 * Runs the work on one worker thread while the calling thread spins a local event loop, so windows
 * keep painting. Progress and cancel pass between the threads through atomics. The worker writes
 * them through the MonteCarloControl callbacks, and a 30 ms timer reads them to move the progress
 * dialog's bar. An application-wide event filter drops mouse and key events aimed outside the
 * dialog until the run ends. shareControl turns a fractional progress report into the same
 * done/total counts.
 */
#include "desktop/background_run.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

namespace kelvara {
namespace {

// How often the dialog's bar follows the finished runs.
constexpr int kPollMilliseconds = 30;
// Finer steps of a task's share than this add nothing a bar can show.
constexpr int kShareSteps = 1000;

// Holds back the user's input to every window but the progress dialog.
class InputHold : public QObject {
public:
    explicit InputHold(const QWidget& dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    // Returning true swallows the event. Only input events are filtered, so painting, timers and
    // the queued quit still reach their targets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return !belongsToDialog(watched);
        default:
            return false;
        }
    }

private:
    [[nodiscard]] bool belongsToDialog(const QObject* object) const
    {
        // Walks up the parent chain, so the Cancel button and every other child of the dialog
        // still get input.
        for (; object; object = object->parent())
            if (object == &m_dialog)
                return true;
        return false;
    }

    const QWidget& m_dialog;
};

}  // namespace

bool runInBackground(QWidget* parent, const QString& label,
                     const std::function<void(const MonteCarloControl&)>& work, std::chrono::milliseconds showAfter)
{
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> finished{false};

    MonteCarloControl control;
    control.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    control.cancel = &cancel;
    // Called on the worker thread, which is why done and total are atomics read by the timer.
    control.progress = [&](int doneRuns, int totalRuns) {
        total = totalRuns;
        done = doneRuns;
    };

    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("Kelvara"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(static_cast<int>(showAfter.count()));
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { cancel = true; });
    const InputHold hold(dialog);

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dialog.wasCanceled())
            cancel = true;
        if (total > 0) {
            dialog.setMaximum(total);
            // Capped at total - 1: with 1000 runs of which all 1000 are done, the bar shows 999,
            // so it does not read complete before the work returns.
            dialog.setValue(std::min(done.load(), total.load() - 1));
        }
    });
    // Shows the dialog only if, after showAfter, the work is still running and not cancelled.
    QTimer::singleShot(showAfter, &dialog, [&] {
        if (!finished && !cancel)
            dialog.show();
    });

    std::thread worker([&] {
        work(control);
        finished = true;
        // Posted to the loop's thread as a queued call, so even a worker that finishes before
        // loop.exec() starts still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start(kPollMilliseconds);
    loop.exec();
    // Joined before the locals that the lambdas capture by reference go out of scope.
    worker.join();
    dialog.hide();
    return !cancel;
}

RunControl shareControl(const MonteCarloControl& control)
{
    RunControl run;
    run.cancel = control.cancel;
    // Captures control by reference, so the MonteCarloControl must outlive the returned
    // RunControl; a share of 0.4567 is reported as 456 of 1000.
    run.progress = [&control](double share) {
        if (control.progress)
            control.progress(static_cast<int>(share * kShareSteps), kShareSteps);
    };
    return run;
}

}  // namespace kelvara
