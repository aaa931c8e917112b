/*
 * Builds the density-plot window: a plot of the form's surface at a fixed minimum size, a status
 * line, and check boxes for the plot choices. Any box the user toggles sends all the box states to
 * the form at once and emits formChanged. showState copies the form's choices back into the boxes
 * with their signals blocked, so a refresh never feeds back into the form.
 */
#include "desktop/density_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/density_form.h"
#include "desktop/plot_widget.h"

namespace kelvara {
namespace {

// The plot is shown at the main window's comfortable scale on a 96-dpi screen.
constexpr double kPixelsPerTwip = 96.0 / 1440 * 1.25;

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* result = new QCheckBox(caption, parent);
    result->setObjectName(name);
    return result;
}

}  // namespace

DensityWindow::DensityWindow(DensityForm& density, QWidget* parent)
    : AnalysisView(density, parent), m_density(density)
{
    setObjectName(QStringLiteral("frmDensity"));
    setWindowTitle(QStringLiteral("Density Plot"));
    auto* layout = new QVBoxLayout(this);
    m_plot = new PlotWidget(density.surface(), this);
    m_plot->setObjectName(QStringLiteral("density"));
    // At 96 pixels per 1440 twips times 1.25, one twip is 1/12 pixel, so a design width of 2880
    // twips gives at least 240 pixels.
    m_plot->setMinimumSize(static_cast<int>(kDensityPlotWidth * kPixelsPerTwip),
                           static_cast<int>(kDensityPlotHeight * kPixelsPerTwip));
    // Stretch 1 gives the plot all the extra height; the status line and boxes keep their own.
    layout->addWidget(m_plot, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblDensityStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* boxes = new QHBoxLayout;
    m_log = checkBox(QStringLiteral("chkDensityLog"), QStringLiteral("Log age axis"), this);
    m_adaptive = checkBox(QStringLiteral("chkDensityAdaptive"), QStringLiteral("Adaptive"), this);
    m_pdp = checkBox(QStringLiteral("chkDensityPdp"), QStringLiteral("Measured as PDP"), this);
    m_full = checkBox(QStringLiteral("chkDensityFull"), QStringLiteral("Whole synthetic sample"), this);
    m_histogram = checkBox(QStringLiteral("chkDensityHistogram"), QStringLiteral("Histogram"), this);
    for (QCheckBox* box : {m_log, m_adaptive, m_pdp, m_full, m_histogram}) {
        boxes->addWidget(box);
        // Every box triggers the same full read, so the form always gets a complete, consistent
        // set of choices.
        connect(box, &QCheckBox::toggled, this, [this] { chooseFromBoxes(); });
    }
    layout->addLayout(boxes);
}

void DensityWindow::chooseFromBoxes()
{
    // The values follow the order in which DensityChoices declares its fields, because aggregate
    // initialisation binds them by position.
    m_density.choose(DensityChoices{m_log->isChecked(), m_adaptive->isChecked(), m_pdp->isChecked(),
                                    m_full->isChecked(), m_histogram->isChecked()});
    emit formChanged();
}

void DensityWindow::showState()
{
    const DensityChoices& choices = m_density.choices();
    const std::pair<QCheckBox*, bool> states[] = {{m_log, choices.logScale},
                                                  {m_adaptive, choices.adaptive},
                                                  {m_pdp, choices.probabilityDensity},
                                                  {m_full, choices.fullSyntheticSample},
                                                  {m_histogram, choices.histogram}};
    for (const auto& [box, checked] : states) {
        // Blocking signals keeps setChecked from calling chooseFromBoxes, which would write back
        // partly updated choices and emit formChanged.
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
    m_status->setText(QString::fromStdString(m_density.status()));
    m_plot->update();
}

}  // namespace kelvara
