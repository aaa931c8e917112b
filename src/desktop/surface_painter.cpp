/*
 * Replays a Surface's list of drawing operations onto a QPainter, scaled so the surface's twip
 * extent fills a target rectangle. paintSurface walks the operations in order; a Mapping holds the
 * current vertical scale, which a ScaleOp changes for every operation after it, so the order of
 * the list matters. Pen widths and font sizes follow the vertical factor only. The painter's state
 * is saved and restored around the whole pass, so callers keep their pen, font and hints.
 */
#include "desktop/surface_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "plots/surface.h"

namespace kelvara {
namespace {

// The surface's pixel widths assume 15 twips per pixel, that is 96 dpi.
constexpr double kReferenceTwipsPerPixel = 15.0;
constexpr double kTwipsPerPoint = 20.0;

QColor toQColor(Rgb color)
{
    // Rgb is read as packed 0xRRGGBB.
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// Maps the surface's coordinates, under its current vertical scale, to the target rectangle.
class Mapping {
public:
    Mapping(const Surface& surface, const QRectF& target)
        : m_surface(surface), m_target(target), m_scaleHeight(surface.height())
    {
    }

    void setScale(const ScaleOp& scale)
    {
        m_scaleTop = scale.scaleTop;
        m_scaleHeight = scale.scaleHeight;
    }

    QPointF point(double x, double y) const
    {
        // Example: surface height 3000, scaleTop 0, scaleHeight 1 puts y = 0.25 at 750 twips from
        // the top; a 300-pixel target (yFactor 0.1) draws it 75 pixels down. A negative
        // scaleHeight makes y grow upward.
        const double twipsFromTop = (y - m_scaleTop) * m_surface.height() / m_scaleHeight;
        return {m_target.left() + x * xFactor(), m_target.top() + twipsFromTop * yFactor()};
    }

    double xFactor() const { return m_target.width() / m_surface.width(); }
    double yFactor() const { return m_target.height() / m_surface.height(); }
    // A 1-pixel line on a target at 0.1 pixel per twip is 1 * 15 * 0.1 = 1.5 pixels wide.
    double penWidth(int pixels) const { return pixels * kReferenceTwipsPerPixel * yFactor(); }

private:
    const Surface& m_surface;
    QRectF m_target;
    double m_scaleTop = 0;
    double m_scaleHeight;
};

void paintLine(QPainter& painter, const Mapping& mapping, const LineOp& line)
{
    const QColor color = toQColor(line.color);
    // Flat caps and miter joins end lines exactly at their endpoints and keep box corners square.
    painter.setPen(QPen(color, mapping.penWidth(line.width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPointF from = mapping.point(line.x1, line.y1);
    const QPointF to = mapping.point(line.x2, line.y2);
    switch (line.kind) {
    case LineKind::Plain:
        painter.drawLine(from, to);
        break;
    case LineKind::Box:
        painter.setBrush(Qt::NoBrush);
        // normalized() lets the two corners come in any order.
        painter.drawRect(QRectF(from, to).normalized());
        break;
    case LineKind::BoxFilled:
        painter.fillRect(QRectF(from, to).normalized(), color);
        break;
    }
}

void paintCircle(QPainter& painter, const Mapping& mapping, const CircleOp& circle)
{
    painter.setPen(QPen(toQColor(circle.color), mapping.penWidth(circle.width)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mapping.point(circle.x, circle.y), circle.radius * mapping.xFactor(),
                        circle.radius * mapping.yFactor());
}

void paintText(QPainter& painter, const Mapping& mapping, const TextOp& text)
{
    QFont font = painter.font();
    // A 10-point text is 200 twips, 20 pixels at yFactor 0.1; the size never drops below 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(text.pointSize * kTwipsPerPoint * mapping.yFactor() + 0.5)));
    painter.setFont(font);
    painter.setPen(toQColor(text.color));
    const QString caption = QString::fromStdString(text.text);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(caption), metrics.height());
    const QPointF anchor = mapping.point(text.x, text.y);
    // alignX and alignY are fractions of the text's size: 0 puts the anchor at the left or top,
    // 0.5 centres, 1 puts it at the right or bottom.
    const QRectF box(anchor.x() - size.width() * text.alignX, anchor.y() - size.height() * text.alignY,
                     size.width(), size.height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, caption);
}

void paintImage(QPainter& painter, const Mapping& mapping, const ImageOp& image)
{
    const RasterImage& raster = *image.image;
    // QImage's RGB32 wants 0xffRRGGBB words.
    QImage picture(raster.columns, raster.rows, QImage::Format_RGB32);
    for (int row = 0; row < raster.rows; ++row) {
        // The pixel index is computed in size_t so row * columns cannot overflow an int.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < raster.columns; ++column)
            line[column] = 0xFF000000u
                | raster.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(raster.columns)
                                + static_cast<std::size_t>(column)];
    }
    // The raster is stretched to the target, so smooth scaling avoids blocky pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(mapping.point(image.x1, image.y1), mapping.point(image.x2, image.y2)).normalized(),
                      picture);
}

}  // namespace

void paintSurface(QPainter& painter, const Surface& surface, const QRectF& target)
{
    painter.save();
    // The clip keeps operations outside the target from spilling onto neighbouring panels.
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Mapping mapping(surface, target);
    for (const DrawOp& operation : surface.operations()) {
        // Operations of any other kind are skipped.
        if (const auto* line = std::get_if<LineOp>(&operation))
            paintLine(painter, mapping, *line);
        else if (const auto* circle = std::get_if<CircleOp>(&operation))
            paintCircle(painter, mapping, *circle);
        else if (const auto* text = std::get_if<TextOp>(&operation))
            paintText(painter, mapping, *text);
        else if (const auto* image = std::get_if<ImageOp>(&operation))
            paintImage(painter, mapping, *image);
        else if (const auto* scale = std::get_if<ScaleOp>(&operation))
            mapping.setScale(*scale);
    }
    painter.restore();
}

}  // namespace kelvara
