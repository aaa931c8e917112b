#pragma once

#include <string>
#include <variant>

#include "analysis/power_curve.h"
#include "app/main_form.h"

namespace kelvara {

// "Analysis" ▸ "Power Curve": shows the power window (its picture drawn, with the last curve).
void openPowerWindow(MainForm& form);
void closePowerWindow(MainForm& form);

// The second sample: the measured sample, or a scenario file chosen in the open dialog. A file
// that cannot be read or checked gives its load-error message and leaves the choice as it was;
// the main window is never touched. A new choice clears the curve.
void powerAgainstMeasured(MainForm& form);
void powerAgainstScenario(MainForm& form);

// What to compute: the first sample is the main window's synthetic ages (with the random error
// of "Add error" when it is checked), the second the measured sample's single-grain ages or the
// scenario's synthetic ages (with the same error); sizes 20, 40 .. 120, the runs of the runs box,
// level 5 %, the form's seed. A message instead when there is nothing to compare or the runs are
// not a whole number from 1 to 100000.
[[nodiscard]] std::variant<PowerRequest, Message> powerRequest(const MainForm& form);

// Shows a computed curve: the picture and the outcome line.
void showPowerCurve(MainForm& form, const PowerCurve& curve);

// "Calculate" in one go, as the replay driver runs it: request, compute, show (or the message).
void calculatePowerCurve(MainForm& form);

}  // namespace kelvara
