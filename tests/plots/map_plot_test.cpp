// The catchment map's picture: its colour scale, its pixels, and where the map goes on the plot.
#include <gtest/gtest.h>

#include <cmath>

#include "plots/map_plot.h"

namespace kelvara {
namespace {

double lightness(Rgb color)
{
    return 0.299 * ((color >> 16) & 0xFF) + 0.587 * ((color >> 8) & 0xFF) + 0.114 * (color & 0xFF);
}

TEST(RampColor, GrowsLighterAlongTheScaleAndHoldsItsEnds)
{
    double previous = -1;
    for (int step = 0; step <= 100; ++step) {
        const double now = lightness(rampColor(step / 100.0));
        EXPECT_GT(now, previous) << step;
        previous = now;
    }
    EXPECT_EQ(rampColor(-3), rampColor(0));
    EXPECT_EQ(rampColor(7), rampColor(1));
}

MapPicture twoByTwo()
{
    MapPicture picture;
    picture.columns = 2;
    picture.rows = 2;
    picture.shade = {1.0f, 0.0f, NAN, 1.0f};
    picture.value = {10.0f, 10.0f, 10.0f, NAN};
    picture.low = 10;
    picture.high = 20;
    return picture;
}

TEST(ShadedImage, ColoursValuesGreysTheRestAndLeavesNoGroundWhite)
{
    const RasterImage image = shadedImage(twoByTwo());
    ASSERT_EQ(image.pixels.size(), 4u);
    EXPECT_EQ(image.pixels[0], rampColor(0));
    // In full shadow the colour is darker, but still the same hue.
    EXPECT_LT(lightness(image.pixels[1]), lightness(image.pixels[0]));
    EXPECT_GT(lightness(image.pixels[1]), 0);
    EXPECT_EQ(image.pixels[2], colors::kWhite);
    const Rgb grey = image.pixels[3];
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
}

TEST(MapPlot, KeepsTheGroundsProportionsAndDrawsTheMapAsOneImage)
{
    MapPicture picture = twoByTwo();
    // Cells twice as tall as wide on the ground: the map is twice as tall as wide.
    picture.cellAspect = 2;
    picture.cellWidthMetres = 500;
    picture.samples = {{{1, 1}, "12.5"}};
    Surface surface("map", kMapPlotWidth, kMapPlotHeight);
    drawMapPlot(surface, picture);
    std::vector<const ImageOp*> images;
    for (const DrawOp& operation : surface.operations())
        if (const auto* image = std::get_if<ImageOp>(&operation))
            images.push_back(image);
    // The map, then the colour scale.
    ASSERT_EQ(images.size(), 2u);
    const ImageOp& map = *images[0];
    EXPECT_NEAR((map.y2 - map.y1) / (map.x2 - map.x1), 2, 1e-4);
    EXPECT_GE(map.x1, 0);
    EXPECT_LE(map.y2, kMapPlotHeight);
    EXPECT_EQ(map.image->columns, 2);
    // The high end (the lighter colours) at the top.
    EXPECT_GT(lightness(images[1]->image->pixels.front()), lightness(images[1]->image->pixels.back()));
    bool labelled = false, scaleBar = false;
    for (const TextOp& text : surface.texts()) {
        labelled = labelled || text.text == "12.5";
        // A map 1 km across gets a bar of a round length.
        scaleBar = scaleBar || text.text == "500 m";
    }
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(scaleBar);
}

TEST(MapPlot, WithoutCellsShowsWhyInstead)
{
    MapPicture picture;
    picture.emptyText = "No catchment";
    Surface surface("map", kMapPlotWidth, kMapPlotHeight);
    drawMapPlot(surface, picture);
    ASSERT_EQ(surface.texts().size(), 1u);
    EXPECT_EQ(surface.texts()[0].text, "No catchment");
}

}  // namespace
}  // namespace kelvara
