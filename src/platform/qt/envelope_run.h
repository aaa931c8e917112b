#pragma once

class QWidget;

namespace kelvara {

class MainForm;

// "Calculate envelope" in the window: the form makes the request (or refuses it with its
// message), the runs go on worker threads while the window keeps painting, with a progress dialog
// and Cancel when they take longer than 0.2 s, and the form shows the result. True when an
// envelope was shown; a cancelled run leaves the window as it was.
bool calculateEnvelopeInBackground(MainForm& form, QWidget* parent);

}  // namespace kelvara
