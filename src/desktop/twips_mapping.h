#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include "model/layout.h"

namespace kelvara {

// Maps the window's design twips onto a widget: one uniform scale that keeps the aspect ratio,
// the design area centred horizontally and placed at the top.
class TwipsMapping {
public:
    TwipsMapping() = default;
    // Fits a design area of the given twips into a widget of the given (logical) pixel size.
    TwipsMapping(QSize pixels, double designWidth, double designHeight);

    // Pixels per twip.
    [[nodiscard]] double scale() const { return m_scale; }
    // Each edge rounded on its own, so neighbouring controls stay flush at every scale.
    [[nodiscard]] QRect toPixels(const Geometry& twips) const;
    [[nodiscard]] QPointF toTwips(QPointF pixels) const;
    // The pixel size of the design font at this scale (never below a readable minimum).
    [[nodiscard]] int fontPixelSize() const;

private:
    double m_scale = 1.0 / 15.0;
    QPointF m_origin;
};

// The design height of the canvas for a window height in twips: what lies under the title and
// menu bars of the design window is not part of it.
[[nodiscard]] double canvasDesignHeight(double windowHeightTwips);

}  // namespace kelvara
