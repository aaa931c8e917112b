#pragma once

class QWidget;

namespace kelvara {

class MainForm;

// Catchment ▸ "Load Catchment" on the desktop: the modal dialog over the form's fields (shown
// again while OK is refused), the load on a worker thread with a progress dialog and Cancel, then
// the result shown by the form. True when a catchment was loaded; Cancel leaves everything as it was.
bool runCatchmentLoad(MainForm& form, QWidget* parent);

}  // namespace kelvara
