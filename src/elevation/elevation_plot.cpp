#include "elevation/elevation_plot.h"

#include <array>
#include <cmath>
#include <limits>

#include "model/nodes.h"
#include "plots/node_curves.h"

namespace kelvara {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The elevation plot's bands, tested from the top. In "11 layers" the bands touch and each
// holds its upper limit; in "7 layers" no limit belongs to a band.
constexpr std::array<ClickBand, 11> kElevenLayerBands{{
    {1, -kUnbounded, 0.05, false},
    {10, 0.05, 0.15, true},
    {9, 0.15, 0.25, true},
    {8, 0.25, 0.35, true},
    {7, 0.35, 0.45, true},
    {6, 0.45, 0.55, true},
    {5, 0.55, 0.65, true},
    {4, 0.65, 0.75, true},
    {3, 0.75, 0.85, true},
    {2, 0.85, 0.95, true},
    {0, 0.95, kUnbounded, false},
}};

// The tallest density of the frequency curve reaches this share of the height.
constexpr double kFrequencyShare = 0.9;

// The frequency curve of the elevation curve: the density of each segment (its level step in
// tenths per twip of width) at the segment's middle, scaled so that the densest reaches 90 % of
// the height; it starts at the bottom node and ends on the bottom edge under the top node. The
// top segment counts for the scale but has no point of its own.
void drawFrequencyCurve(SynthesisModel& model, Surface& pictElev)
{
    const auto nodes = nodesInUse(model.sevenLayers);
    auto& x = model.ElevNode[0];
    const std::size_t segments = nodes.size() - 1;
    for (std::size_t s = 0; s < segments; ++s)
        if (x[nodes[s + 1]] == x[nodes[s]])
            x[nodes[s + 1]] += 1;

    std::array<double, kNodeSlots> density{};
    double FreqScale = 0;
    for (std::size_t s = 0; s < segments; ++s) {
        const double step = (nodeLevel(nodes[s + 1]) - nodeLevel(nodes[s])) / 10;
        density[s] = step / (x[nodes[s + 1]] - x[nodes[s]]);
        if (density[s] > FreqScale)
            FreqScale = density[s];
    }
    // Without a rising segment there is no scale, and so no curve.
    if (!(FreqScale > 0) || !std::isfinite(FreqScale))
        return;
    const double height = pictElev.height();
    FreqScale = height / FreqScale * kFrequencyShare;

    const Rgb color = qbColor(colors::kSynthetic);
    double lastX = x[0];
    double lastY = model.ElevNode[1][0];
    for (std::size_t s = 0; s + 1 < segments; ++s) {
        const double middleX = (x[nodes[s]] + x[nodes[s + 1]]) / 2;
        const double middleY = height - FreqScale * density[s];
        pictElev.line(lastX, lastY, middleX, middleY, color);
        lastX = middleX;
        lastY = middleY;
    }
    pictElev.line(lastX, lastY, x[1], height, color);
}

}  // namespace

std::span<const ClickBand> elevationBands(bool sevenLayers)
{
    return sevenLayers ? sevenLayerBands() : kElevenLayerBands;
}

void moveNodeToElevationClick(SynthesisModel& model, double pictElevHeight)
{
    moveNodeByClick(model.ElevNode, elevationBands(model.sevenLayers), model.sevenLayers, model.ElevClickX,
                    model.ElevClickY, pictElevHeight, ClampTest::NewX);
}

void drawHypsometry(const Hypsometry& hypsometry, int ShowFreqDist, Surface& pictElev)
{
    const Rgb color = qbColor(colors::kHypsometry);
    for (std::size_t i = 2; i <= static_cast<std::size_t>(hypsometry.HypsoN); ++i) {
        pictElev.setDrawWidth(2);
        pictElev.line(hypsometry.HypsoX[i - 1], hypsometry.HypsoCumY[i - 1], hypsometry.HypsoX[i],
                      hypsometry.HypsoCumY[i], color);
        pictElev.setDrawWidth(1);
        if (ShowFreqDist == 1)
            pictElev.line(hypsometry.HypsoX[i - 1], hypsometry.HypsoY[i - 1], hypsometry.HypsoX[i],
                          hypsometry.HypsoY[i], color);
    }
}

void drawAreaHypsometry(const Hypsometry& hypsometry, Surface& pictElev)
{
    const Rgb color = qbColor(colors::kAreaHypsometry);
    pictElev.setDrawWidth(1);
    for (std::size_t i = 2; i <= static_cast<std::size_t>(hypsometry.HypsoN); ++i)
        pictElev.line(hypsometry.HypsoX[i - 1], hypsometry.HypsoCumY[i - 1], hypsometry.HypsoX[i],
                      hypsometry.HypsoCumY[i], color);
}

void drawElevationPlot(SynthesisModel& model, const Hypsometry& hypsometry, const DisplaySwitches& switches,
                       Surface& pictElev, const CurvePosterior* posterior)
{
    pictElev.cls();
    if (switches.ShowHorizLines == 1)
        drawGuideLines(pictElev, model.sevenLayers);
    if (posterior)
        drawElevationPosterior(pictElev, model.ElevNode, model.sevenLayers, *posterior);
    pictElev.setDrawWidth(2);
    drawNodeCurve(pictElev, model.ElevNode, model.sevenLayers, qbColor(colors::kSynthetic));
    pictElev.setDrawWidth(1);
    if (switches.ShowFreqDist == 1)
        drawFrequencyCurve(model, pictElev);
    drawHypsometry(hypsometry, switches.ShowFreqDist, pictElev);
}

void Redraw_Elev(SynthesisModel& model, const Hypsometry& hypsometry, const DisplaySwitches& switches,
                 Surface& pictElev, const CurvePosterior* posterior)
{
    moveNodeToElevationClick(model, pictElev.height());
    drawElevationPlot(model, hypsometry, switches, pictElev, posterior);
}

}  // namespace kelvara
