#pragma once

#include <QRectF>

class QPainter;

namespace kelvara {

class Surface;

// Paints a Surface's display list into a rectangle of device-independent pixels, mapping the
// surface's twips onto the rectangle and pen widths from the 15-twips-per-pixel reference.
void paintSurface(QPainter& painter, const Surface& surface, const QRectF& target);

}  // namespace kelvara
