#pragma once

#include <QWidget>

class QLabel;

namespace kelvara {

class HelpWindow;

// The non-modal help window: one label with the form's help text and a "Close" button. There
// is one window; a further help command replaces its text.
class HelpView : public QWidget {
    Q_OBJECT
public:
    explicit HelpView(HelpWindow& help, QWidget* parent = nullptr);

    // Shows the form's help text, or hides the window when the form's help is closed.
    void sync();
    // Brings the window to the front, as a help command does when it is already open.
    void present();

signals:
    // "Close" or closing the window changed the form.
    void formChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressClose();

    HelpWindow& m_help;
    QLabel* m_text;
};

}  // namespace kelvara
