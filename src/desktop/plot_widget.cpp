/*
 * Draws one plot Surface stretched over the whole widget and turns Qt mouse events into signals
 * that carry plot coordinates in twips. Every handler that reports a position first passes it
 * through toTwips, which scales by the ratio of the surface's twip size to the widget's pixel
 * size, so listeners never see widget pixels.
 */
#include "desktop/plot_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "desktop/surface_painter.h"
#include "plots/surface.h"

namespace kelvara {

int programButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return 1;
    if (button == Qt::RightButton)
        return 2;
    // Middle and extra buttons give 0, which mousePressEvent drops without emitting anything.
    return 0;
}

PlotWidget::PlotWidget(const Surface& surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPointF PlotWidget::toTwips(const QPointF& position) const
{
    // Example: a surface 7200 twips wide shown 480 pixels wide maps pixel 240 to 240 * 7200 / 480
    // = 3600 twips.
    return {position.x() * m_surface.width() / width(), position.y() * m_surface.height() / height()};
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(m_surface.backColor()));
    paintSurface(painter, m_surface, QRectF(rect()));
    // paintSurface restores the painter after its antialiased pass; the frame is drawn last,
    // without antialiasing, and shrunk by one pixel so its right and bottom edges stay inside the
    // widget.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PlotWidget::mousePressEvent(QMouseEvent* event)
{
    const int button = programButton(event->button());
    if (button == 0)
        return;
    const QPointF twips = toTwips(event->position());
    emit pressed(twips.x(), twips.y(), button);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF twips = toTwips(event->position());
    // A held left button wins even if other buttons are held too; with only the right or middle
    // button held, no signal is sent.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(twips.x(), twips.y());
    else if (event->buttons() == Qt::NoButton)
        emit hovered(twips.x(), twips.y());
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release ends a drag; releasing any other button emits nothing.
    if (event->button() == Qt::LeftButton)
        emit released();
}

void PlotWidget::leaveEvent(QEvent*)
{
    emit left();
}

}  // namespace kelvara
