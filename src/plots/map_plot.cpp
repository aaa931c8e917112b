/*
 * Draws a shaded map on a fixed 9000 × 7200 surface. placeMap fits the cells into the room left by
 * the margins, the colour scale and the scale bar. shadedImage turns shade and value into pixels
 * through rampColor. drawMapPlot draws the image, outline, frame and sample rings, then the scale
 * bar and colour scale. All map positions go through one Placement, so the outline and samples
 * line up with the image cells.
 */
#include "plots/map_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/numbers.h"

namespace kelvara {
namespace {

// Blank border around the whole plot, in the surface's units.
constexpr double kMargin = 300;
// Room for the colour scale on the right and the scale bar below.
constexpr double kLegendWidth = 1800;
constexpr double kScaleBarHeight = 600;
constexpr double kBarWidth = 300;
constexpr double kTickLength = 80;
constexpr Rgb kFrame = colors::kBlack;

// Where the map's cells lie on the surface.
struct Placement {
    // cellHeight is cellWidth times cellAspect, so each cell keeps its ground proportions.
    double left, top, cellWidth, cellHeight;

    // Fractional columns and rows are accepted, so points inside cells and on their corners map
    // too.
    [[nodiscard]] double x(double column) const { return left + column * cellWidth; }
    [[nodiscard]] double y(double row) const { return top + row * cellHeight; }
};

Placement placeMap(const MapPicture& picture)
{
    // One scale serves both axes, and the smaller fit wins; the map is then centred in the room.
    // Example: 100 columns, 50 rows, aspect 1 gives a room of 6600 × 6000, scale min(66, 120) =
    // 66, a map of 6600 × 3300, left 300, top 300 + 1350 = 1650.
    const double roomWidth = kMapPlotWidth - 2 * kMargin - kLegendWidth;
    const double roomHeight = kMapPlotHeight - 2 * kMargin - kScaleBarHeight;
    const double groundWidth = picture.columns;
    const double groundHeight = picture.rows * picture.cellAspect;
    // Needs columns and rows above zero; drawMapPlot checks this before calling.
    const double scale = std::min(roomWidth / groundWidth, roomHeight / groundHeight);
    const double width = groundWidth * scale, height = groundHeight * scale;
    return {kMargin + (roomWidth - width) / 2, kMargin + (roomHeight - height) / 2, scale,
            scale * picture.cellAspect};
}

// Each 8-bit channel is multiplied by the factor clamped to 0..1, so no channel can pass 255.
Rgb scaled(Rgb color, double factor)
{
    const auto channel = [&](int shift) {
        return static_cast<int>(std::lround(((color >> shift) & 0xFF) * std::clamp(factor, 0.0, 1.0)));
    };
    return rgb(channel(16), channel(8), channel(0));
}

// "2 km" or "500 m" for a length in metres.
std::string lengthText(double metres)
{
    return metres >= 1000 ? plainText(metres / 1000) + " km" : plainText(metres) + " m";
}

void drawScaleBar(Surface& surface, const MapPicture& picture, const Placement& place)
{
    const double mapMetres = picture.columns * picture.cellWidthMetres;
    const double length = niceStep(mapMetres, 4);
    // Metres divided by cellWidthMetres give cells, and cells times cellWidth give surface units.
    const double twips = length / picture.cellWidthMetres * place.cellWidth;
    // The bar sits in the middle of the strip reserved below the map.
    const double y = place.y(picture.rows) + kScaleBarHeight / 2;
    surface.setDrawWidth(2);
    surface.line(place.left, y, place.left + twips, y, kFrame);
    for (const double x : {place.left, place.left + twips})
        surface.line(x, y - kTickLength, x, y + kTickLength, kFrame);
    surface.text(place.left + twips + 120, y, lengthText(length), kFrame, 0, 0.5);
}

void drawColorScale(Surface& surface, const MapPicture& picture)
{
    // The colour bar starts 400 units into the legend strip and runs from below the title to the
    // bottom of the map's room.
    const double left = kMapPlotWidth - kMargin - kLegendWidth + 400;
    const double top = kMargin + 450;
    const double bottom = kMapPlotHeight - kMargin - kScaleBarHeight;
    surface.text(left + kBarWidth / 2, kMargin, picture.legendTitle, kFrame, 0.5, 0);
    // The scale as an image one pixel wide, the high value at the top.
    constexpr int kSteps = 256;
    RasterImage bar{1, kSteps, std::vector<Rgb>(kSteps)};
    for (int step = 0; step < kSteps; ++step)
        bar.pixels[static_cast<std::size_t>(step)] = rampColor(1 - (step + 0.5) / kSteps);
    surface.image(left, top, left + kBarWidth, bottom, std::make_shared<const RasterImage>(std::move(bar)));
    surface.setDrawWidth(1);
    surface.line(left, bottom, left + kBarWidth, top, kFrame, LineKind::Box);
    const double span = picture.high - picture.low;
    const double step = niceStep(span, 5);
    // Ticks start at the first multiple of step not below low. The 1e-9 tolerances keep a low or
    // high that is itself a multiple from being lost to rounding. Example: low 3, high 17 and a
    // step of 5 give ticks at 5, 10 and 15.
    for (double value = std::ceil(picture.low / step - 1e-9) * step; value <= picture.high + 1e-9 * span; value += step) {
        const double y = bottom - (bottom - top) * (value - picture.low) / span;
        surface.line(left + kBarWidth, y, left + kBarWidth + kTickLength, y, kFrame);
        // Rounding value / step again removes the drift from adding step repeatedly, so the labels
        // show clean multiples.
        surface.text(left + kBarWidth + kTickLength + 60, y, plainText(std::round(value / step) * step), kFrame, 0, 0.5);
    }
}

}  // namespace

Rgb rampColor(double share)
{
    static constexpr std::array<Rgb, 5> kStops{rgb(68, 1, 84), rgb(59, 82, 139), rgb(33, 145, 140), rgb(94, 201, 98),
                                               rgb(253, 231, 37)};
    // The share is spread over four segments between five stops. lower is capped at 3, so a share
    // of 1 uses the last segment with t = 1 instead of reading past the array. Example: share 0.6
    // gives position 2.4, between stops 2 and 3, with t = 0.4.
    const double position = std::clamp(share, 0.0, 1.0) * (kStops.size() - 1);
    const std::size_t lower = std::min(static_cast<std::size_t>(position), kStops.size() - 2);
    const double t = position - static_cast<double>(lower);
    const auto channel = [&](int shift) {
        const double a = (kStops[lower] >> shift) & 0xFF, b = (kStops[lower + 1] >> shift) & 0xFF;
        return static_cast<int>(std::lround(a + (b - a) * t));
    };
    return rgb(channel(16), channel(8), channel(0));
}

RasterImage shadedImage(const MapPicture& picture)
{
    // Pixels start white, so cells with NaN shade (no ground) stay white; shade is expected to
    // hold columns × rows entries.
    RasterImage image{picture.columns, picture.rows, std::vector<Rgb>(picture.shade.size(), colors::kWhite)};
    // A span of zero or less is replaced by 1 so the share stays finite.
    const double span = picture.high > picture.low ? picture.high - picture.low : 1;
    for (std::size_t cell = 0; cell < picture.shade.size(); ++cell) {
        const float shade = picture.shade[cell];
        if (std::isnan(shade))
            continue;
        const float value = picture.value[cell];
        // Light grey relief outside; inside, the colour keeps most of its strength in the shadows.
        image.pixels[cell] = std::isnan(value) ? scaled(colors::kWhite, 0.6 + 0.35 * shade)
                                               : scaled(rampColor((value - picture.low) / span), 0.45 + 0.55 * shade);
    }
    return image;
}

void drawMapPlot(Surface& surface, const MapPicture& picture)
{
    // The surface is cleared first, so an empty picture shows only emptyText.
    surface.cls();
    if (picture.columns <= 0 || picture.rows <= 0) {
        surface.text(kMapPlotWidth / 2, kMapPlotHeight / 2, picture.emptyText, kFrame, 0.5, 0.5, 10);
        return;
    }
    const Placement place = placeMap(picture);
    const double right = place.x(picture.columns), bottom = place.y(picture.rows);
    surface.image(place.left, place.top, right, bottom, std::make_shared<const RasterImage>(shadedImage(picture)));
    surface.setDrawWidth(2);
    for (const MapLine& line : picture.outline)
        surface.line(place.x(line.from.column), place.y(line.from.row), place.x(line.to.column), place.y(line.to.row),
                     kFrame);
    surface.setDrawWidth(1);
    // The frame is drawn after the outline with a thinner pen, on the exact edges of the image.
    surface.line(place.left, place.top, right, bottom, kFrame, LineKind::Box);
    surface.setDrawWidth(2);
    for (const MapSample& sample : picture.samples) {
        const double x = place.x(sample.at.column), y = place.y(sample.at.row);
        // A white ring inside a black ring keeps each sample visible on both dark and light cells.
        surface.circle(x, y, 70, colors::kWhite);
        surface.circle(x, y, 100, kFrame);
        surface.text(x + 140, y, sample.label, kFrame, 0, 0.5, 7);
    }
    drawScaleBar(surface, picture, place);
    drawColorScale(surface, picture);
}

}  // namespace kelvara
