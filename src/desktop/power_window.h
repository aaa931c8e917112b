#pragma once

#include "desktop/analysis_view.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kelvara {

class Host;
class PlotWidget;
class PowerForm;

// The window "Power Curve" over the PowerForm: the plot, what it compares, the runs box,
// level and seed, the choice of the second sample, "Calculate" and "Close". The curve is computed
// on worker threads with a progress dialog and Cancel; a cancelled calculation keeps the last
// curve.
class PowerWindow : public AnalysisView {
    Q_OBJECT
public:
    PowerWindow(PowerForm& power, Host& host, QWidget* parent = nullptr);

    // Shows the form's state, or hides the window when the form's window is closed.
    // "Analysis" ▸ "Power Curve": shows the window in front and, while it has no curve yet and
    // there is something to compare, calculates at once.
    void open() override;
    // Calculates the curve in the background; false when the request was refused or cancelled.
    bool calculate();

protected:
    void showState() override;

private:
    void changeForm(void (PowerForm::*action)());

    PowerForm& m_power;
    Host& m_host;
    PlotWidget* m_plot;
    QLabel* m_against;
    QLabel* m_settings;
    QLabel* m_outcome;
    QLineEdit* m_runs;
};

}  // namespace kelvara
