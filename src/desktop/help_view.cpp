/*
 * Shows the HelpWindow's state in a separate top-level window. sync either hides the window or
 * fills it with the help text and brings it forward. The Close button, the window's close box and
 * Escape all go through pressClose, which closes the help and emits formChanged.
 */
#include "desktop/help_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/help_window.h"
#include "desktop/qt_host.h"

namespace kelvara {
namespace {

// The help texts are a few short paragraphs: a column of this width reads well.
constexpr int kTextWidthInCharacters = 60;

}  // namespace

HelpView::HelpView(HelpWindow& help, QWidget* parent) : QWidget(parent, Qt::Window), m_help(help)
{
    setObjectName(QStringLiteral("frmHelp_1"));
    setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("lblH1"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * kTextWidthInCharacters);
    layout->addWidget(m_text);
    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    connect(closeButton, &QPushButton::clicked, this, &HelpView::pressClose);
    layout->addWidget(closeButton, 0, Qt::AlignRight);
}

void HelpView::sync()
{
    if (!m_help.visible()) {
        if (isVisible())
            hide();
        return;
    }
    // The text is trimmed after displayText, and the window resizes only when the text changed.
    const QString text = displayText(m_help.text()).trimmed();
    if (m_text->text() != text) {
        m_text->setText(text);
        adjustSize();
    }
    // present runs only when the window becomes visible, so a sync while it is shown does not pull
    // it to the front again.
    if (!isVisible())
        present();
}

void HelpView::present()
{
    show();
    raise();
    activateWindow();
}

void HelpView::closeEvent(QCloseEvent* event)
{
    pressClose();
    event->accept();
}

void HelpView::pressClose()
{
    // formChanged fires only when the help was open, so hiding help that is already closed reports
    // no change.
    if (m_help.visible()) {
        m_help.close();
        emit formChanged();
    }
    hide();
}

void HelpView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace kelvara
