/*
 * Turns a Figure's panels into PNG or PDF bytes by painting each panel's Surface through
 * paintSurface at a scale of device units per twip. pngOf paints into an RGB32 image at
 * kPngDotsPerInch and encodes it with pngBytes; pdfOf paints into a QPdfWriter at 1440 dpi, so its
 * scale is 1. renderAll spreads figures over threads that claim indices from a shared atomic
 * counter. Failures come back as std::nullopt.
 */
#include "desktop/qt_picture_renderer.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "desktop/surface_painter.h"
#include "plots/surface.h"

namespace kelvara {
namespace {

constexpr double kTwipsPerInch = 1440;
// A figure 8640 twips wide becomes a page 432 points, six inches, wide.
constexpr double kTwipsPerPoint = 20;
// The PDF's device units are twips, so the display list maps one to one.
constexpr int kPdfResolution = 1440;
// Qt maps this to zlib level 1: files about as small as the default level's, in less time.
constexpr int kPngQuality = 89;

// The figure's panels on a white page, each clipped to its rectangle; a panel's background shows
// where it is not white. `scale` is device units per twip.
void paintFigure(QPainter& painter, const Figure& figure, double scale)
{
    // The whole page is painted white before any panel.
    painter.fillRect(QRectF(0, 0, figure.width * scale, figure.height * scale), Qt::white);
    for (const FigurePanel& panel : figure.panels) {
        const Surface& surface = panel.surface;
        const QRectF target(panel.left * scale, panel.top * scale, surface.width() * scale, surface.height() * scale);
        // White panels need no fill because the page is already white.
        if (surface.backColor() != colors::kWhite)
            painter.fillRect(target, QColor::fromRgb(surface.backColor()));
        paintSurface(painter, surface, target);
    }
}

std::optional<std::string> pngOf(const Figure& figure)
{
    // 192 / 1440 is 7.5 twips per pixel, so a figure 7200 twips wide becomes 960 pixels.
    const double scale = kPngDotsPerInch / kTwipsPerInch;
    QImage image(static_cast<int>(std::lround(figure.width * scale)), static_cast<int>(std::lround(figure.height * scale)),
                 QImage::Format_RGB32);
    // A null image means a zero size or a failed allocation.
    if (image.isNull())
        return std::nullopt;
    const double dotsPerMetre = kPngDotsPerInch / 0.0254;
    // About 7559 dots per metre, so viewers read the image as 192 dpi.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMetre)));
    {
        // The painter is destroyed at the end of this block, ending painting before the image is
        // encoded.
        QPainter painter(&image);
        paintFigure(painter, figure, scale);
    }
    return pngBytes(image);
}

std::optional<std::string> pdfOf(const Figure& figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    {
        // Writer and painter are finished inside this block, before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Kelvara"));
        writer.setTitle(QString::fromStdString(figure.name));
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QSizeF(figure.width / kTwipsPerPoint, figure.height / kTwipsPerPoint),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        paintFigure(painter, figure, 1);
        painter.end();
    }
    return bytes.toStdString();
}

}  // namespace

std::optional<std::string> pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A buffer that will not open or an encoding failure both give nothing.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kPngQuality))
        return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> QtPictureRenderer::render(const Figure& figure, PictureFormat format)
{
    // Any format other than Png gives a PDF.
    return format == PictureFormat::Png ? pngOf(figure) : pdfOf(figure);
}

std::vector<std::optional<std::string>> QtPictureRenderer::renderAll(std::span<const Figure> figures,
                                                                     PictureFormat format)
{
    std::vector<std::optional<std::string>> pictures(figures.size());
    if (figures.empty())
        return pictures;
    // Each next++ hands out a distinct index, so every figure is painted once and no two threads
    // write the same slot of pictures.
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < figures.size(); i = next++)
            pictures[i] = render(figures[i], format);
    };
    // hardware_concurrency may report 0, so at least one thread is counted.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    {
        std::vector<std::jthread> helpers;
        // The calling thread works too: with 8 cores and 3 figures, 2 helpers start.
        for (std::size_t t = 1; t < std::min(cores, figures.size()); ++t)
            helpers.emplace_back(work);
        // Leaving the block joins every jthread, so all slots are filled before pictures is
        // returned.
        work();
    }
    return pictures;
}

}  // namespace kelvara
