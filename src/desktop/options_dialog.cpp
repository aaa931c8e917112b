/*
 * A non-modal Options dialog whose check boxes and text boxes are each bound to one field of the
 * form's OptionsFields through a member pointer. User edits write straight into the form's fields,
 * and showFields copies the fields back with signals blocked so that this copy writes nothing. OK
 * and Cancel go through the form and then emit formChanged; the main window refreshes and calls
 * sync, which shows or hides the dialog according to the form. When the dialog is activated again
 * after another non-modal window of the program had focus, the form's openOptions runs again and
 * the fields are shown anew.
 */
#include "desktop/options_dialog.h"

#include <QCheckBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "app/main_form.h"

namespace kelvara {
namespace {

QGroupBox* addFrame(QVBoxLayout& layout, const char* caption)
{
    auto* frame = new QGroupBox(QString::fromUtf8(caption));
    layout.addWidget(frame);
    return frame;
}

QPushButton* addButton(QDialogButtonBox& buttons, const char* name, const char* caption,
                       QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = buttons.addButton(QString::fromUtf8(caption), role);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

}  // namespace

OptionsDialog::OptionsDialog(MainForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* switches = new QVBoxLayout(addFrame(*layout, " Elevation and sediment supply plot  "));
    switches->addWidget(addCheckBox("chkFreqDist", "Show frequency distributions", &OptionsFields::chkFreqDist));
    switches->addWidget(
        addCheckBox("chkHorizLines", "Show horizontal guide lines", &OptionsFields::chkHorizLines));

    auto* elevation = new QFormLayout(addFrame(*layout, "Erision / elevation profile"));
    addTextBox(*elevation, "Maximum elevation:", "txtMaxElev", &OptionsFields::txtMaxElev);
    auto* ages = new QFormLayout(addFrame(*layout, "Age / elevation profile"));
    addTextBox(*ages, "Maximum FT age:", "txtMaxFT", &OptionsFields::txtMaxFT);
    addTextBox(*ages, "Minimum FT age:", "txtMinFT", &OptionsFields::txtMinFT);
    auto* bins = new QFormLayout(addFrame(*layout, "Grain age distribution"));
    addTextBox(*bins, "Width of bins:", "txtBarW", &OptionsFields::txtBarW);
    bins->addRow(addCheckBox("chkMeasuredBars", "Show the measured sample behind the bars",
                             &OptionsFields::chkMeasuredBars));

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = addButton(*buttons, "cmdOK", "OK", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::pressOk);
    connect(addButton(*buttons, "cmdCancel", "Cancel", QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &OptionsDialog::reject);
    layout->addWidget(buttons);
    // Called once every row exists, because it measures every QLabel child.
    lineUpTextBoxes();

    // Message boxes and file dialogs are modal and belong to what the user is doing here;
    // only another of the program's windows makes the next activation a fresh one.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        // A switch to the dialog's own window, or to a modal one, leaves m_stale unchanged.
        if (window && window != windowHandle() && window->modality() == Qt::NonModal)
            m_stale = true;
    });
}

// The captions of all frames get one width, so the text boxes line up in one column.
void OptionsDialog::lineUpTextBoxes()
{
    // findChildren also returns the captions QFormLayout created from the row strings, which is
    // how those captions are reached.
    const QList<QLabel*> captions = findChildren<QLabel*>();
    int width = 0;
    for (const QLabel* caption : captions)
        width = std::max(width, caption->sizeHint().width());
    for (QLabel* caption : captions)
        caption->setMinimumWidth(width);
}

void OptionsDialog::addTextBox(QFormLayout& layout, const char* caption, const char* name,
                               std::string OptionsFields::*field)
{
    auto* textBox = new QLineEdit;
    textBox->setObjectName(QString::fromUtf8(name));
    // textEdited fires only on user edits, not on setText, so showFields does not write back
    // through this connection.
    connect(textBox, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { m_form.options.fields.*field = text.toStdString(); });
    layout.addRow(QString::fromUtf8(caption), textBox);
    m_textBoxes.emplace_back(textBox, field);
}

QCheckBox* OptionsDialog::addCheckBox(const char* name, const char* caption, bool OptionsFields::*field)
{
    auto* checkBox = new QCheckBox(QString::fromUtf8(caption));
    checkBox->setObjectName(QString::fromUtf8(name));
    // toggled also fires on setChecked, which is why showFields blocks the check box's signals.
    connect(checkBox, &QCheckBox::toggled, this,
            [this, field](bool checked) { m_form.options.fields.*field = checked; });
    m_checkBoxes.emplace_back(checkBox, field);
    return checkBox;
}

void OptionsDialog::showFields()
{
    const OptionsFields& fields = m_form.options.fields;
    for (const auto& [textBox, field] : m_textBoxes) {
        const QString text = QString::fromStdString(fields.*field);
        // Text is set only when it differs, because setText would move the cursor in a box the
        // user is typing in.
        if (textBox->text() != text) {
            const QSignalBlocker blocker(textBox);
            textBox->setText(text);
        }
    }
    for (const auto& [checkBox, field] : m_checkBoxes) {
        const QSignalBlocker blocker(checkBox);
        checkBox->setChecked(fields.*field);
    }
}

void OptionsDialog::sync()
{
    // sync calls present only when the dialog is hidden, so a refresh does not raise it or take
    // focus each time.
    if (!m_form.options.visible()) {
        if (isVisible())
            hide();
        return;
    }
    showFields();
    if (!isVisible())
        present();
}

void OptionsDialog::present()
{
    showFields();
    show();
    raise();
    activateWindow();
}

bool OptionsDialog::event(QEvent* event)
{
    // Only the first activation after a switch elsewhere reopens the options in the form, and only
    // while the form still shows them.
    if (event->type() == QEvent::WindowActivate && m_stale && m_form.options.visible()) {
        m_stale = false;
        m_form.openOptions();
        showFields();
    }
    return QDialog::event(event);
}

void OptionsDialog::reject()
{
    // The form is told about the cancel only while its options are open; the dialog is hidden in
    // either case.
    if (m_form.options.visible()) {
        m_form.pressOptionsCancel();
        emit formChanged();
    }
    QDialog::reject();
}

void OptionsDialog::pressOk()
{
    m_form.pressOptionsOk();
    showFields();
    // The form keeps the dialog open when it refuses a value; focus then moves to the widget whose
    // object name the form's focus() gives, if one exists.
    if (m_form.options.visible()) {
        if (auto* refused = findChild<QWidget*>(QString::fromStdString(m_form.options.focus())))
            refused->setFocus();
    }
    emit formChanged();
    sync();
}

}  // namespace kelvara
