#include "plots/profile_plot.h"

#include <array>
#include <cmath>
#include <limits>

#include "plots/node_curves.h"
#include "plots/rounding.h"

namespace kelvara {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The profile's bands, tested from the top. Three upper limits are not part of their band in
// the "11 layers" set (0.15, 0.75 and the top band's 0.05); in "7 layers" no limit is.
constexpr std::array<ClickBand, 11> kElevenLayerBands{{
    {1, -kUnbounded, 0.05, false},
    {10, 0.05, 0.15, false},
    {9, 0.15, 0.25, true},
    {8, 0.25, 0.35, true},
    {7, 0.35, 0.45, true},
    {6, 0.45, 0.55, true},
    {5, 0.55, 0.65, true},
    {4, 0.65, 0.75, false},
    {3, 0.75, 0.85, true},
    {2, 0.85, 0.95, true},
    {0, 0.95, kUnbounded, false},
}};

// Widest edge band the pen is asked for; far beyond any picture, it only keeps the
// conversion to whole pixels defined for nodes far outside the plot.
constexpr double kWidestBandPixels = 10000;

// Pen width of an edge band covering `share` of the elevation axis: its visible half (the pen
// is centred on the edge) covers 1.025 times that share of the plot height.
int edgeBandPixels(double share, double pictProfHeight, double twipsPerPixel)
{
    const double pixels = roundHalfToEven(share * 2.05 * pictProfHeight / twipsPerPixel);
    if (!(pixels >= 1))
        return 1;
    return static_cast<int>(std::fmin(pixels, kWidestBandPixels));
}

void drawEdgeBand(Surface& pictProf, double y, int pixels)
{
    pictProf.setDrawWidth(pixels);
    pictProf.line(0, y, pictProf.width(), y, qbColor(colors::kGuide));
    pictProf.setDrawWidth(1);
}

}  // namespace

std::span<const ClickBand> profileBands(bool sevenLayers)
{
    return sevenLayers ? sevenLayerBands() : kElevenLayerBands;
}

void moveNodeToProfileClick(SynthesisModel& model, double pictProfHeight)
{
    moveNodeByClick(model.ProfNode, profileBands(model.sevenLayers), model.sevenLayers, model.ProfClickX,
                    model.ProfClickY, pictProfHeight, ClampTest::ClickX);
}

void drawProfilePlot(const SynthesisModel& model, const DisplaySwitches& switches, double pictElevWidth,
                     double twipsPerPixel, Surface& pictProf, const ProfileOverlay* overlay)
{
    const double height = pictProf.height();
    pictProf.cls();
    const double topShare = (pictElevWidth - model.ElevNode[0][1]) / pictElevWidth;
    drawEdgeBand(pictProf, 0, edgeBandPixels(topShare, height, twipsPerPixel));
    const double bottomShare = model.ElevNode[0][0] / pictElevWidth;
    drawEdgeBand(pictProf, height, edgeBandPixels(bottomShare, height, twipsPerPixel));
    if (switches.ShowHorizLines == 1)
        drawGuideLines(pictProf, model.sevenLayers);
    if (overlay)
        drawProfileOverlay(pictProf, model.ProfNode, model.sevenLayers, *overlay);
    pictProf.setDrawWidth(2);
    drawNodeCurve(pictProf, model.ProfNode, model.sevenLayers, qbColor(colors::kSynthetic));
    pictProf.setDrawWidth(1);
}

void Redraw_Profile(SynthesisModel& model, const DisplaySwitches& switches, double pictElevWidth, Surface& pictProf,
                    double twipsPerPixel, const ProfileOverlay* overlay)
{
    moveNodeToProfileClick(model, pictProf.height());
    drawProfilePlot(model, switches, pictElevWidth, twipsPerPixel, pictProf, overlay);
}

}  // namespace kelvara
