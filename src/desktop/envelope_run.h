#pragma once

#include <chrono>

class QWidget;

namespace kelvara {

class MainForm;

// "Calculate envelope" in the window: the form makes the request (or refuses it with its
// message), the runs go on worker threads while the window keeps painting, with a progress dialog
// and Cancel when they take longer than showAfter, and the form shows the result. True when an
// envelope was shown; a cancelled run leaves the window as it was.
bool calculateEnvelopeInBackground(MainForm& form, QWidget* parent,
                                   std::chrono::milliseconds showAfter = std::chrono::milliseconds(200));

}  // namespace kelvara
