#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "model/monte_carlo.h"
#include "platform/run_control.h"

class QWidget;

namespace kelvara {

// Runs a long computation on a worker thread while the window goes on painting. The work gets a
// MonteCarloControl with one thread per core, whose progress and cancel are wired to a progress
// dialog; the dialog, with its Cancel button, appears only when the work takes longer than
// showAfter. Until the work ends, mouse and key input to other windows is held back, so no other
// command can change what the work was started from. Returns false when the user cancelled.
bool runInBackground(QWidget* parent, const QString& label,
                     const std::function<void(const MonteCarloControl&)>& work,
                     std::chrono::milliseconds showAfter = std::chrono::milliseconds(200));

// The control of one long task (a fit, a load) run by runInBackground: the share it reports done
// moves the dialog's bar, and the dialog's Cancel stops it.
[[nodiscard]] RunControl shareControl(const MonteCarloControl& control);

}  // namespace kelvara
