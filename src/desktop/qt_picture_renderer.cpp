#include "desktop/qt_picture_renderer.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "desktop/surface_painter.h"
#include "plots/surface.h"

namespace kelvara {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
// The PDF's device units are twips, so the display list maps one to one.
constexpr int kPdfResolution = 1440;
// Qt maps this to zlib level 1: files about as small as the default level's, in less time.
constexpr int kPngQuality = 89;

// The plot on its background with the grey frame the window draws around it.
void paintFramed(QPainter& painter, const Surface& surface, const QRectF& target, double framePixels)
{
    painter.fillRect(target, QColor::fromRgb(surface.backColor()));
    paintSurface(painter, surface, target);
    painter.setPen(QPen(QColor(128, 128, 128), framePixels));
    painter.setBrush(Qt::NoBrush);
    const double inset = framePixels / 2;
    painter.drawRect(target.adjusted(inset, inset, -inset, -inset));
}

std::optional<std::string> pngOf(const Surface& surface)
{
    const double scale = kPngDotsPerInch / kTwipsPerInch;
    QImage image(static_cast<int>(std::lround(surface.width() * scale)),
                 static_cast<int>(std::lround(surface.height() * scale)), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const double dotsPerMetre = kPngDotsPerInch / 0.0254;
    image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMetre)));
    {
        QPainter painter(&image);
        paintFramed(painter, surface, QRectF(image.rect()), 1);
    }
    return pngBytes(image);
}

std::optional<std::string> pdfOf(const Surface& surface)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Kelvara"));
        writer.setTitle(QString::fromStdString(surface.name()));
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QSizeF(surface.width() / kTwipsPerPoint, surface.height() / kTwipsPerPoint),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        paintFramed(painter, surface, QRectF(0, 0, surface.width(), surface.height()), 15);
        painter.end();
    }
    return bytes.toStdString();
}

}  // namespace

std::optional<std::string> pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kPngQuality))
        return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> QtPictureRenderer::render(const Surface& surface, PictureFormat format)
{
    return format == PictureFormat::Png ? pngOf(surface) : pdfOf(surface);
}

}  // namespace kelvara
