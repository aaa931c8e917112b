// An image in a display list: painted on the screen, and carried inside SVG files as PNG that an
// independent reader (Qt's) decodes to the same pixels.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "desktop/surface_painter.h"
#include "plots/png_image.h"
#include "plots/svg_writer.h"

namespace kelvara {
namespace {

// Smooth scaling may round a channel by a step or two.
testing::AssertionResult near(const QColor& seen, const QColor& expected)
{
    const int off = std::max({std::abs(seen.red() - expected.red()), std::abs(seen.green() - expected.green()),
                              std::abs(seen.blue() - expected.blue())});
    if (off <= 3)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << seen.name().toStdString() << " is not " << expected.name().toStdString();
}

// Three columns and two rows of distinct colours.
std::shared_ptr<const RasterImage> smallImage()
{
    return std::make_shared<const RasterImage>(RasterImage{
        3, 2, {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(10, 20, 30), rgb(200, 100, 50), rgb(0, 0, 0)}});
}

TEST(RasterImage, PngBytesDecodeToTheSamePixels)
{
    const auto image = smallImage();
    const std::string png = pngBytes(*image);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"));
    ASSERT_EQ(decoded.width(), 3);
    ASSERT_EQ(decoded.height(), 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(decoded.pixel(column, row) & 0xFFFFFFu, image->pixels[static_cast<std::size_t>(row * 3 + column)])
                << column << "," << row;
}

// A surface with the image over its lower half, in an upward scale (y = 0 at the bottom edge).
Surface surfaceWithImage()
{
    Surface surface("pictMap", 3000, 2000);
    surface.setScale(2000, -2000);
    surface.image(0, 1000, 3000, 0, smallImage());
    return surface;
}

TEST(RasterImage, IsPaintedStretchedOverItsRectangle)
{
    QImage target(300, 200, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        paintSurface(painter, surfaceWithImage(), QRectF(0, 0, 300, 200));
    }
    EXPECT_TRUE(near(target.pixelColor(150, 50), QColor(Qt::white)));
    EXPECT_TRUE(near(target.pixelColor(20, 110), QColor(255, 0, 0)));
    EXPECT_TRUE(near(target.pixelColor(150, 110), QColor(0, 255, 0)));
    EXPECT_TRUE(near(target.pixelColor(280, 190), QColor(0, 0, 0)));
}

TEST(RasterImage, SvgCarriesItWhereTheSurfaceDrawsIt)
{
    const std::string svg = svgDocument(surfaceWithImage());
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    ASSERT_TRUE(renderer.isValid()) << svg.substr(0, 400);
    QImage target(300, 200, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        renderer.render(&painter);
    }
    EXPECT_TRUE(near(target.pixelColor(150, 50), QColor(Qt::white)));
    EXPECT_TRUE(near(target.pixelColor(20, 110), QColor(255, 0, 0)));
    EXPECT_TRUE(near(target.pixelColor(250, 120), QColor(0, 0, 255)));
    EXPECT_TRUE(near(target.pixelColor(150, 180), QColor(200, 100, 50)));
}

}  // namespace
}  // namespace kelvara
