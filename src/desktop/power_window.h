#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kelvara {

class MainForm;
class PlotWidget;

// The window "Power Curve" over the form's PowerForm: the plot, what it compares, the runs box,
// level and seed, the choice of the second sample, "Calculate" and "Close". The curve is computed
// on worker threads with a progress dialog and Cancel; a cancelled calculation keeps the last
// curve.
class PowerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PowerWindow(MainForm& form, QWidget* parent = nullptr);

    // Shows the form's state, or hides the window when the form's window is closed.
    void sync();
    // Shows the window in front.
    void present();
    // "Analysis" ▸ "Power Curve": shows the window in front and, while it has no curve yet and
    // there is something to compare, calculates at once.
    void open();
    // Calculates the curve in the background; false when the request was refused or cancelled.
    bool calculate();

signals:
    // The form changed through this window.
    void formChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void changeForm(void (*action)(MainForm&));

    MainForm& m_form;
    PlotWidget* m_plot;
    QLabel* m_against;
    QLabel* m_settings;
    QLabel* m_outcome;
    QLineEdit* m_runs;
};

}  // namespace kelvara
