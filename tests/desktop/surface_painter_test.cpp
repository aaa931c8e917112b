/*
 * Checks that paintSurface draws a Surface given in twips into a pixel rectangle, and that
 * PlotWidget turns mouse presses back into twips of its plot. render paints a surface onto a white
 * RGB32 image of the requested size, so every non-white pixel comes from the surface. Expected
 * pixels follow from the ratio of image size to surface size: 289 by 217 pixels for 2892 by 2172
 * twips is about a tenth.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "desktop/plot_widget.h"
#include "desktop/surface_painter.h"
#include "plots/surface.h"

namespace kelvara {
namespace {

QImage render(const Surface& surface, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSurface(painter, surface, QRectF(0, 0, width, height));
    return image;
}

TEST(SurfacePainter, PaintsLinesWhereTheTwipsSay)
{
    Surface surface("pictElev", 2892, 2172);
    surface.setDrawWidth(2);
    // 1086 twips is half of 2172, so the line lies on row 108 of the 217-row image, and row 40
    // stays white.
    surface.line(0, 1086, 2892, 1086, qbColor(colors::kSynthetic));
    const QImage image = render(surface, 289, 217);
    EXPECT_EQ(image.pixelColor(144, 108), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(144, 40), QColor(Qt::white));
}

TEST(SurfacePainter, AppliesTheUpwardScale)
{
    Surface surface("pictDist", 2892, 2172);
    surface.setScale(2172, -2172);
    surface.line(100, 0, 500, 1000, qbColor(colors::kSynthetic), LineKind::BoxFilled);
    const QImage image = render(surface, 289, 217);
    // A filled box from the bottom edge up to 1000 twips: drawn near the bottom, not the top.
    EXPECT_EQ(image.pixelColor(30, 200), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));
}

TEST(PlotWidget, ReportsPressesInTwipsOfThePlot)
{
    Surface surface("pictElev", 2892, 2172);
    PlotWidget widget(surface);
    // 482 by 362 pixels is exactly a sixth of 2892 by 2172 twips, so the centre pixel 241,181 maps
    // to 1446,1086 twips.
    widget.resize(482, 362);
    QSignalSpy spy(&widget, &PlotWidget::pressed);
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(241, 181));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_NEAR(spy.at(0).at(0).toDouble(), 1446, 0.5);
    EXPECT_NEAR(spy.at(0).at(1).toDouble(), 1086, 0.5);
    // The third argument of the signal is the button: 1 for left, 2 for right.
    EXPECT_EQ(spy.at(0).at(2).toInt(), 1);
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(spy.at(1).at(2).toInt(), 2);
}

}  // namespace
}  // namespace kelvara
