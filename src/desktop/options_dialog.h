#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/options_form.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace kelvara {

class MainForm;

// The non-modal Options dialog over the form's Options state. The dialog keeps nothing of its
// own: every edit goes into the form's fields, and the form is asked to refill them whenever the
// dialog becomes active again after another window of the program was.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(MainForm& form, QWidget* parent = nullptr);

    // Shows or hides the dialog as the form says; when shown, fills the fields from the form.
    void sync();
    // Brings the dialog to the front and makes it the active window.
    void present();
    // Cancel, Escape and closing the window all cancel.
    void reject() override;

signals:
    // OK, Cancel or closing the window changed the form.
    void formChanged();

protected:
    bool event(QEvent* event) override;

private:
    void addTextBox(QFormLayout& layout, const char* caption, const char* name, std::string OptionsFields::*field);
    QCheckBox* addCheckBox(const char* name, const char* caption, bool OptionsFields::*field);
    void lineUpTextBoxes();
    void showFields();
    void pressOk();

    MainForm& m_form;
    std::vector<std::pair<QLineEdit*, std::string OptionsFields::*>> m_textBoxes;
    std::vector<std::pair<QCheckBox*, bool OptionsFields::*>> m_checkBoxes;
    // Another window of the program was active since the dialog last was: refill on activation.
    bool m_stale = false;
};

}  // namespace kelvara
