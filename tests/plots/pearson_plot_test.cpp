/*
 * Checks the Pearson moment-ratio diagram on the pictRethati surface. It covers how a sample's
 * skewness and excess kurtosis become β₁, β₂ and a twip position, which circles RETHATIplot draws
 * for a synthetic sample, a measured sample or a missing one, and what drawPearsonBackground puts
 * behind them. Positions are checked by inverting the mapping in ratiosAt. The tests therefore
 * hold only while x = W·(0.1372 + 0.201·β₁) and y = H·(0.0286 + 0.0967·(β₂ − 1)) remain the
 * diagram's scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/layout.h"
#include "plots/pearson_background.h"
#include "plots/pearson_plot.h"

namespace kelvara {
namespace {

constexpr double kW = layout::pictRethati.width;
constexpr double kH = layout::pictRethati.height;

// Relative error against the expected value; expected must not be zero, which holds for every
// position compared here.
double relative(double value, double expected)
{
    return std::abs(value - expected) / std::abs(expected);
}

TEST(PearsonPoint, SkewnessMinusOneAndNoExcessKurtosis)
{
    // Skewness −1 squares to β₁ = 1 and excess kurtosis 0 plus 3 gives β₂ = 3, so x = W·(0.1372 +
    // 0.201) = 0.3382 W and y = H·(0.0286 + 0.0967·2) = 0.2220 H.
    const PearsonPoint point = pearsonPoint(-1, 0, kW, kH);
    EXPECT_EQ(point.beta1, 1);
    EXPECT_EQ(point.beta2, 3);
    EXPECT_LT(relative(point.x, kW * 0.3382), 1e-12);
    EXPECT_LT(relative(point.y, kH * 0.2220), 1e-12);
}

TEST(PearsonPoint, TheDefaultSampleSitsOnTheUniformPoint)
{
    // β₁ = 0 and β₂ = 3 − 1.2 = 1.8, so y uses β₂ − 1 = 0.8 and x stays at the β₁ = 0 offset.
    const PearsonPoint point = pearsonPoint(0, -1.2, kW, kH);
    EXPECT_LT(relative(point.y, kH * (0.0286 + 0.0967 * 0.8)), 1e-12);
    EXPECT_LT(relative(point.x, kW * 0.1372), 1e-12);
}

// Circles drawn in one colour number; these tests use 9 for the synthetic sample and 12 for the
// measured one.
std::vector<CircleOp> circlesIn(const Surface& surface, int color)
{
    std::vector<CircleOp> found;
    for (const CircleOp& circle : surface.circles())
        if (circle.color == qbColor(color))
            found.push_back(circle);
    return found;
}

TEST(RethatiPlot, RingForNegativeSkewnessDotOtherwiseMeasuredLast)
{
    Surface picture("pictRethati", layout::pictRethati);
    // The synthetic sample has negative skewness and becomes a ring of pen width 2; the measured
    // one, skewness 0 and excess kurtosis 1 (β₂ = 4), becomes a dot of width 5 at y = H·(0.0286 +
    // 0.0967·3).
    const PearsonPoints points = RETHATIplot(picture, PearsonSample{-1, 0}, PearsonSample{0, 1});
    ASSERT_TRUE(points.synthetic && points.measured);
    const auto synthetic = circlesIn(picture, 9);
    const auto measured = circlesIn(picture, 12);
    ASSERT_EQ(synthetic.size(), 1u);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_FLOAT_EQ(synthetic[0].x, kW * 0.3382);
    EXPECT_FLOAT_EQ(synthetic[0].y, kH * 0.2220);
    EXPECT_EQ(synthetic[0].radius, 50);
    EXPECT_EQ(synthetic[0].width, 2);
    EXPECT_EQ(measured[0].width, 5);
    EXPECT_FLOAT_EQ(measured[0].y, kH * (0.0286 + 0.0967 * 3));
    // The measured point is the last operation, over the synthetic one.
    const auto* last = std::get_if<CircleOp>(&picture.operations().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->color, qbColor(12));
    // Drawing must leave the surface's pen width back at 1.
    EXPECT_EQ(picture.drawWidth(), 1);
}

TEST(RethatiPlot, NoPointForASampleThatIsNotThere)
{
    Surface picture("pictRethati", layout::pictRethati);
    const PearsonPoints onlyMeasured = RETHATIplot(picture, std::nullopt, PearsonSample{0.3, 0.5});
    EXPECT_FALSE(onlyMeasured.synthetic);
    EXPECT_TRUE(circlesIn(picture, 9).empty());
    EXPECT_EQ(circlesIn(picture, 12).size(), 1u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN skewness counts as no sample; the second call must also leave no circle from the
    // first, so each call starts the picture afresh.
    const PearsonPoints none = RETHATIplot(picture, PearsonSample{nan, 0}, std::nullopt);
    EXPECT_FALSE(none.synthetic);
    EXPECT_TRUE(circlesIn(picture, 9).empty());
    EXPECT_TRUE(circlesIn(picture, 12).empty());
}

TEST(RethatiPlot, ZeroSkewnessIsADot)
{
    Surface picture("pictRethati", layout::pictRethati);
    // Only negative skewness gives a ring: zero skewness still draws the width-5 dot.
    static_cast<void>(RETHATIplot(picture, PearsonSample{0, -1.2}, std::nullopt));
    EXPECT_EQ(circlesIn(picture, 9).at(0).width, 5);
}

// Diagram coordinates of a twip position.
MomentRatios ratiosAt(double x, double y)
{
    // Inverts the pictRethati mapping: (x/W − 0.1372)/0.201 gives β₁, and (y/H − 0.0286)/0.0967
    // plus 1 gives β₂.
    return {(x / kW - 0.1372) / 0.201, (y / kH - 0.0286) / 0.0967 + 1};
}

TEST(PearsonBackground, FrameAndGridLeaveTheImpossibleRegionEmpty)
{
    Surface picture("pictRethati", layout::pictRethati);
    drawPearsonBackground(picture, RethatiMapping{});
    const auto lines = picture.lines();
    ASSERT_FALSE(lines.empty());
    for (const LineOp& line : lines) {
        for (const auto& [x, y] : {std::pair{line.x1, line.y1}, std::pair{line.x2, line.y2}}) {
            const MomentRatios at = ratiosAt(x, y);
            // β₂ below β₁ + 1 is the impossible region, and the frame spans β₁ from 0 to 4 and β₂
            // up to 10; the 1e-4 allows for rounding in the round trip through twips.
            EXPECT_GE(at.beta2, at.beta1 + 1 - 1e-4) << at.beta1 << ", " << at.beta2;
            EXPECT_GE(at.beta1, -1e-4);
            EXPECT_LE(at.beta1, 4 + 1e-4);
            EXPECT_LE(at.beta2, 10 + 1e-4);
        }
    }
    // The frame is closed by the border of the impossible region, from (0, 1) to (4, 5).
    const bool border = std::any_of(lines.begin(), lines.end(), [](const LineOp& line) {
        const MomentRatios from = ratiosAt(line.x1, line.y1);
        const MomentRatios to = ratiosAt(line.x2, line.y2);
        return std::abs(from.beta1 - 4) < 1e-4 && std::abs(from.beta2 - 5) < 1e-4 && std::abs(to.beta1) < 1e-4
            && std::abs(to.beta2 - 1) < 1e-4 && line.color == colors::kBlack;
    });
    EXPECT_TRUE(border);
}

TEST(PearsonBackground, SpecialDistributionsAndLabels)
{
    Surface picture("pictRethati", layout::pictRethati);
    drawPearsonBackground(picture, RethatiMapping{});
    // The uniform (β₂ 1.8), Gaussian (β₂ 3) and exponential (β₁ 4, β₂ 9) points must each carry a
    // circle.
    const MomentRatios specials[] = {{0, 1.8}, {0, 3}, {4, 9}};
    const auto circles = picture.circles();
    for (const MomentRatios& special : specials) {
        const bool found = std::any_of(circles.begin(), circles.end(), [&](const CircleOp& circle) {
            const MomentRatios at = ratiosAt(circle.x, circle.y);
            return std::abs(at.beta1 - special.beta1) < 1e-4 && std::abs(at.beta2 - special.beta2) < 1e-4;
        });
        EXPECT_TRUE(found) << special.beta1 << ", " << special.beta2;
    }
    std::vector<std::string> texts;
    for (const TextOp& text : picture.texts())
        texts.push_back(text.text);
    // The bare numbers are axis labels that must appear alongside the family names and the two
    // axis titles.
    for (const char* expected :
         {"Uniform", "Gaussian", "Exponential", "Lognormal", "Gamma", "Beta (J-shape)", "Beta (U-shape)", "β₁", "β₂",
          "0", "4", "1", "9"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST(PearsonBackground, FamilyCurves)
{
    // The lognormal family starts at the normal point and leaves the frame at its bottom edge.
    EXPECT_NEAR(lognormalRatios(0).beta1, 0, 1e-15);
    EXPECT_NEAR(lognormalRatios(0).beta2, 3, 1e-15);
    // The values at 0.2 pin the curve's formula to twelve decimals.
    const MomentRatios lognormal = lognormalRatios(0.2);
    EXPECT_NEAR(lognormal.beta1, 2.29759289331432, 1e-12);
    EXPECT_NEAR(lognormal.beta2, 7.345252622197297, 1e-12);
}

}  // namespace
}  // namespace kelvara
