/*
 * Lays out the comparison window from design coordinates in twips. Each resize rebuilds the
 * TwipsMapping from the window size, rescales the font, and places both plots and the peak choice.
 * It then calls sync, which places and fills the statistics labels. The plots, labels and peak
 * choice are created once from the form and kept in maps keyed by the form's names, so showState
 * can look them up.
 */
#include "desktop/comparison_window.h"

#include <QCloseEvent>
#include <cmath>

#include "app/comparison_form.h"
#include "desktop/form_widgets.h"
#include "desktop/plot_widget.h"
#include "plots/comparison_layout.h"

namespace kelvara {
namespace {

constexpr double kPlotMargin = 120;

// Any name other than "radial" gets the cumulative plot's place, to the right of the radial plot
// with one margin between them.
Geometry plotPlace(const std::string& name)
{
    if (name == "radial")
        return {kPlotMargin, kPlotMargin, layout::radial.width, layout::radial.height};
    return {kPlotMargin + layout::radial.width + kPlotMargin, kPlotMargin, layout::cdf.width, layout::cdf.height};
}

}  // namespace

ComparisonWindow::ComparisonWindow(ComparisonForm& comparison, QWidget* parent)
    : AnalysisView(comparison, parent), m_comparison(comparison)
{
    setObjectName(QStringLiteral("frmComparison"));
    setWindowTitle(QStringLiteral("Kelvara -- Comparison with Data File"));
    setAutoFillBackground(true);
    for (const Surface* surface : {&comparison.radial, &comparison.cdf}) {
        auto* plot = new PlotWidget(*surface, this);
        plot->setObjectName(QString::fromStdString(surface->name()));
        m_plots[surface->name()] = plot;
    }
    for (const auto& [name, label] : comparison.labels) {
        auto* widget = new FormLabel(QString::fromStdString(name), this);
        // The labels let mouse clicks pass through to the widgets beneath them.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels[name] = widget;
    }
    m_peakChoice = new QComboBox(this);
    m_peakChoice->setObjectName(QStringLiteral("cboPeaks"));
    for (const PeakChoiceItem& item : peakChoiceItems())
        m_peakChoice->addItem(QString::fromStdString(item.caption));
    // activated fires only on a user's choice, so the setCurrentIndex in showState does not loop
    // back here. The index maps to peakChoiceItems in the order the items were added.
    connect(m_peakChoice, &QComboBox::activated, this, [this](int index) {
        m_comparison.choosePeaks(peakChoiceItems().at(static_cast<std::size_t>(index)).choice);
        sync();
    });
}

void ComparisonWindow::setScale(double scale)
{
    resize(static_cast<int>(std::lround(kComparisonWindowWidth * scale)),
           static_cast<int>(std::lround(kComparisonWindowHeight * scale)));
}

void ComparisonWindow::showState()
{
    for (const auto& [name, label] : m_comparison.labels) {
        // at throws if the form lists a label that the constructor did not create.
        FormLabel& widget = *m_labels.at(name);
        widget.setGeometry(m_mapping.toPixels({label.left, label.top, label.width, label.height}));
        widget.showLabel(label, font());
    }
    for (const auto& [name, plot] : m_plots)
        plot->update();
    const auto& items = peakChoiceItems();
    // If no item matches the form's choice, the combo keeps its current selection.
    for (std::size_t index = 0; index < items.size(); ++index)
        if (items[index].choice == m_comparison.peakChoice())
            m_peakChoice->setCurrentIndex(static_cast<int>(index));
}

void ComparisonWindow::resizeEvent(QResizeEvent*)
{
    layOut();
}

void ComparisonWindow::layOut()
{
    // Rebuilt on every resize, so label geometry and font size follow the window.
    m_mapping = TwipsMapping(size(), kComparisonWindowWidth, kComparisonWindowHeight);
    QFont scaled = font();
    scaled.setPixelSize(m_mapping.fontPixelSize());
    setFont(scaled);
    for (const auto& [name, plot] : m_plots)
        plot->setGeometry(m_mapping.toPixels(plotPlace(name)));
    m_peakChoice->setGeometry(m_mapping.toPixels(kPeakChoicePlace));
    sync();
}

}  // namespace kelvara
