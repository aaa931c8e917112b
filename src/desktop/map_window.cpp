/*
 * Shows a MapForm as an analysis window: a plot drawn from the form's surface above a word-wrapped
 * status line. The showState override copies the form's status text into the label and asks the
 * plot to repaint.
 */
#include "desktop/map_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/map_form.h"
#include "desktop/plot_widget.h"

namespace kelvara {
namespace {

// The map is shown at the size of the main window's plots on a 96-dpi screen.
constexpr double kPixelsPerTwip = 96.0 / 1440;

}  // namespace

MapWindow::MapWindow(MapForm& map, QWidget* parent) : AnalysisView(map, parent), m_map(map)
{
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("Catchment Map"));
    auto* layout = new QVBoxLayout(this);
    m_plot = new PlotWidget(map.surface(), this);
    m_plot->setObjectName(QStringLiteral("map"));
    // The minimum is the map's design size at 96/1440 pixels per twip; for example, 1440 twips
    // give 96 pixels. Stretch 1 gives the plot the spare room, not the status line.
    m_plot->setMinimumSize(static_cast<int>(kMapPlotWidth * kPixelsPerTwip),
                           static_cast<int>(kMapPlotHeight * kPixelsPerTwip));
    layout->addWidget(m_plot, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblMapStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
}

void MapWindow::showState()
{
    m_status->setText(QString::fromStdString(m_map.status()));
    m_plot->update();
}

}  // namespace kelvara
