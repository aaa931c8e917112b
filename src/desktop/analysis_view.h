#pragma once

#include <QWidget>
#include <vector>

namespace kelvara {

class AnalysisWindow;
class AnalysisWindows;
class Host;

// The desktop window over one analysis window of the form: it shows the form's state and forwards
// the user's events to it.
class AnalysisView : public QWidget {
    Q_OBJECT
public:
    AnalysisView(AnalysisWindow& window, QWidget* parent) : QWidget(parent, Qt::Window), m_window(window) {}

    // The form's window it shows.
    [[nodiscard]] const AnalysisWindow& window() const { return m_window; }

    // Shows the form's state, or hides the window while the form's window is closed.
    void sync();
    // Shows the window in front of the others and makes it the active one.
    void present();
    // Its menu item was chosen: the window in front, and whatever it does on opening.
    virtual void open() { present(); }

signals:
    // The form changed through this window.
    void formChanged();

protected:
    // Copies the state of the open form into the widgets.
    virtual void showState() = 0;
    // Closing the window closes the form's.
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    AnalysisWindow& m_window;
};

// One view for each analysis window of the form, children of parent. A new analysis window gets
// its view here.
[[nodiscard]] std::vector<AnalysisView*> makeAnalysisViews(const AnalysisWindows& windows, Host& host,
                                                           QWidget* parent);

}  // namespace kelvara
