#pragma once

#include <QWidget>

namespace kelvara {

class Surface;

// The program's number of a mouse button: 1 left, 2 right, 0 any other.
[[nodiscard]] int programButton(Qt::MouseButton button);

// Shows one plot Surface scaled to the widget, and reports mouse presses in twips of the plot.
class PlotWidget : public QWidget {
    Q_OBJECT
public:
    PlotWidget(const Surface& surface, QWidget* parent = nullptr);

    // The position of a widget point in twips of the plot.
    [[nodiscard]] QPointF toTwips(const QPointF& position) const;

signals:
    // button 1 = left, 2 = right.
    void pressed(double xTwips, double yTwips, int button);
    // The pointer moved with the left button held; the point may lie outside the plot.
    void dragged(double xTwips, double yTwips);
    void released();
    // The pointer moved without a button held (with mouse tracking on), or left the plot.
    void hovered(double xTwips, double yTwips);
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const Surface& m_surface;
};

}  // namespace kelvara
