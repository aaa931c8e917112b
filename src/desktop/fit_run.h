#pragma once

class QWidget;

namespace kelvara {

class MainForm;

// Analysis ▸ "Fit Profile to Data File" on the desktop, once the form has opened its dialog: the
// modal dialog over the form's fields (shown again while OK is refused), the fit on worker threads
// with a progress dialog and Cancel, then the result shown by the form. True when a fit was
// shown; Cancel in either dialog leaves the window, its plots and its undo history as they were.
bool runProfileFit(MainForm& form, QWidget* parent);

}  // namespace kelvara
