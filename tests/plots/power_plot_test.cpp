/*
 * Checks the power plot. drawPowerPlot draws a frame, ticks, axis titles and a grey 80 % line.
 * Given a PowerCurve of grain counts and powers, it also draws one circle per size and joins them
 * with line segments. powerPlotFrame, built from the same surface and curve, gives the frame
 * edges, the grain range and the x and y mappings, so the tests compare the drawn positions with
 * it. The last test checks the simulated third point that RETHATIplot can draw on the Pearson
 * diagram.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plots/pearson_plot.h"
#include "plots/power_plot.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace power_plot_test {

std::vector<std::string> textsOf(const Surface& surface)
{
    std::vector<std::string> texts;
    for (const TextOp& text : surface.texts())
        texts.push_back(text.text);
    return texts;
}

// Exact match against any text drawn on the surface.
bool hasText(const Surface& surface, const std::string& text)
{
    const auto texts = textsOf(surface);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PowerPlot, WithoutACurveShowsTheFrameTicksAndTheEightyPercentLine)
{
    Surface surface("power", kPowerPlotWidth, kPowerPlotHeight);
    drawPowerPlot(surface, std::nullopt);
    const PowerPlotFrame frame = powerPlotFrame(surface, std::nullopt);
    // With no curve the grain axis runs from 20 to 120.
    EXPECT_EQ(frame.fewestGrains, 20);
    EXPECT_EQ(frame.mostGrains, 120);
    for (const char* tick : {"20", "40", "60", "80", "100", "120", "0", "0.2", "0.4", "0.6", "0.8", "1", "80 %",
                             "Grains per sample (N)", "Power"})
        EXPECT_TRUE(hasText(surface, tick)) << tick;
    // No curve means no circles.
    EXPECT_TRUE(surface.circles().empty());

    const auto lines = surface.lines();
    // Colour 8 picks out the 80 % line; it must sit 80 % of the way up from the bottom edge and
    // span the frame's full width.
    const auto target = std::find_if(lines.begin(), lines.end(), [](const LineOp& line) { return line.color == qbColor(8); });
    ASSERT_NE(target, lines.end());
    EXPECT_FLOAT_EQ(target->y1, static_cast<float>(frame.bottom - 0.8 * (frame.bottom - frame.top)));
    EXPECT_FLOAT_EQ(target->y1, target->y2);
    EXPECT_FLOAT_EQ(target->x1, static_cast<float>(frame.left));
    EXPECT_FLOAT_EQ(target->x2, static_cast<float>(frame.right));
    // The first Box line is the frame; it starts at the left edge and reaches the bottom.
    const auto box = std::find_if(lines.begin(), lines.end(), [](const LineOp& line) { return line.kind == LineKind::Box; });
    ASSERT_NE(box, lines.end());
    EXPECT_FLOAT_EQ(box->x1, static_cast<float>(frame.left));
    EXPECT_FLOAT_EQ(box->y2, static_cast<float>(frame.bottom));
}

TEST(PowerPlot, TheCurveRunsThroughOnePointPerSize)
{
    Surface surface("power", kPowerPlotWidth, kPowerPlotHeight);
    const PowerCurve curve{{20, 40, 60, 80, 100, 120}, {0.1, 0.3, 0.55, 0.8, 0.9, 1.0}};
    drawPowerPlot(surface, curve);
    const PowerPlotFrame frame = powerPlotFrame(surface, curve);
    const auto circles = surface.circles();
    // Six sizes give six circles and five joining segments, all in colour 9.
    ASSERT_EQ(circles.size(), 6u);
    for (std::size_t index = 0; index < circles.size(); ++index) {
        EXPECT_FLOAT_EQ(circles[index].x, static_cast<float>(frame.x(curve.sizes[index])));
        EXPECT_FLOAT_EQ(circles[index].y, static_cast<float>(frame.y(curve.power[index])));
        EXPECT_EQ(circles[index].color, qbColor(9));
    }
    // The smallest and largest sizes land on the frame's left and right edges, and power 1 lands
    // on its top.
    EXPECT_FLOAT_EQ(circles.front().x, static_cast<float>(frame.left));
    EXPECT_FLOAT_EQ(circles.back().x, static_cast<float>(frame.right));
    EXPECT_FLOAT_EQ(circles.back().y, static_cast<float>(frame.top));
    const auto lines = surface.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LineOp& line) { return line.color == qbColor(9); }), 5);
    EXPECT_EQ(surface.drawWidth(), 1);
}

TEST(PowerPlot, TheGrainAxisWidensToHoldEverySize)
{
    Surface surface("power", kPowerPlotWidth, kPowerPlotHeight);
    const PowerCurve curve{{10, 200}, {0.2, 0.9}};
    const PowerPlotFrame frame = powerPlotFrame(surface, curve);
    // The range takes the curve's smallest and largest sizes, 10 and 200, and the ticks then reach
    // 200.
    EXPECT_EQ(frame.fewestGrains, 10);
    EXPECT_EQ(frame.mostGrains, 200);
    drawPowerPlot(surface, curve);
    EXPECT_TRUE(hasText(surface, "200"));
}

TEST(PowerPlot, PowerOutsideZeroToOneStaysInsideTheFrame)
{
    Surface surface("power", kPowerPlotWidth, kPowerPlotHeight);
    const PowerPlotFrame frame = powerPlotFrame(surface, std::nullopt);
    // frame.y clamps power to 0..1, and larger power lies higher, at a smaller y.
    EXPECT_EQ(frame.y(1.5), frame.y(1));
    EXPECT_EQ(frame.y(-0.5), frame.y(0));
    EXPECT_LT(frame.y(1), frame.y(0));
}

TEST(PearsonPlotSimulated, TheSimulatedSampleIsALightMagentaThirdPoint)
{
    Surface surface("pictRethati", 2892, 4801);
    // The sixth argument is the simulated sample; it is drawn last, in colour 13.
    const PearsonPoints points
        = RETHATIplot(surface, PearsonSample{0.5, 0.2}, PearsonSample{0.1, -0.3}, {}, {}, PearsonSample{-0.4, 1.0});
    ASSERT_TRUE(points.simulated);
    const auto circles = surface.circles();
    ASSERT_GE(circles.size(), 3u);
    const CircleOp& last = circles.back();
    EXPECT_EQ(last.color, qbColor(13));
    EXPECT_FLOAT_EQ(last.x, static_cast<float>(points.simulated->x));
    // A negative skewness gives a ring, as for the other points.
    EXPECT_EQ(last.width, 2);
    // Without the simulated argument no simulated point is returned.
    EXPECT_FALSE(RETHATIplot(surface, std::nullopt, std::nullopt).simulated);
}

}  // namespace power_plot_test
}  // namespace
}  // namespace kelvara
