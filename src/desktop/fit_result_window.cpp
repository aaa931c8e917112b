/*
 * Builds the Profile Fit window as a read-only report in the system's fixed-width font, with
 * Export and Close buttons beneath it. Each button calls into the FitResultForm and then emits
 * formChanged, so listeners can show the form's new state. showState rebuilds the report text from
 * the form's lines, one per line of text.
 */
#include "desktop/fit_result_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fit_result_form.h"

namespace kelvara {

FitResultWindow::FitResultWindow(FitResultForm& fit, QWidget* parent) : AnalysisView(fit, parent), m_fit(fit)
{
    setObjectName(QStringLiteral("frmFit"));
    setWindowTitle(QStringLiteral("Profile Fit"));
    auto* layout = new QVBoxLayout(this);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("txtFitReport"));
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Sizes the box to about 110 average characters by 20 lines of the fixed font, so report lines
    // of that width fit on first show.
    const int characters = 110;
    m_report->setMinimumSize(m_report->fontMetrics().averageCharWidth() * characters,
                             m_report->fontMetrics().lineSpacing() * 20);
    layout->addWidget(m_report, 1);

    auto* buttons = new QHBoxLayout;
    auto* exportDraws = new QPushButton(QStringLiteral("Export Draws as CSV..."), this);
    exportDraws->setObjectName(QStringLiteral("cmdFitExport"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdFitClose"));
    buttons->addStretch(1);
    buttons->addWidget(exportDraws);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(exportDraws, &QPushButton::clicked, this, [this] {
        m_fit.exportDraws();
        // formChanged is emitted after each form action so the new state can be shown; the window
        // does not refresh itself here.
        emit formChanged();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        m_fit.close();
        emit formChanged();
    });
}

void FitResultWindow::showState()
{
    QString text;
    for (const std::string& line : m_fit.lines())
        text += QString::fromStdString(line) + QLatin1Char('\n');
    // The text is replaced only when it differs, because setPlainText resets the scroll position
    // and selection even when nothing changed.
    if (m_report->toPlainText() != text)
        m_report->setPlainText(text);
}

}  // namespace kelvara
