/*
 * Checks what drawElevationPlot draws for a diagonal test model on a 2000 × 1000 twip surface:
 * grey guide lines, the light blue elevation curve through the nodes, and the hypsometry in light
 * green. Lines are picked from the surface's list by exact colour and width. The two
 * DisplaySwitches fields choose between guide lines with the cumulative hypsometry and the
 * frequency curves. The frequency-curve cases also show that drawing nudges equal node x values
 * apart in the model itself, and that with no rising segment nothing is drawn and no coordinate
 * becomes infinite or NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "elevation/elevation_plot.h"
#include "elevation_test_support.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

using testing_support::diagonalModel;

constexpr Geometry kPicture{0, 0, 2000, 1000};
constexpr double kW = kPicture.width;
constexpr double kH = kPicture.height;

// Keeps the surface's drawing order, so index positions in the result follow the order in which
// the plot drew them.
std::vector<LineOp> linesIn(const Surface& surface, Rgb color, int width)
{
    std::vector<LineOp> found;
    for (const LineOp& line : surface.lines())
        if (line.color == color && line.width == width)
            found.push_back(line);
    return found;
}

// Three rows, placed by hand.
Hypsometry threeRows()
{
    // Rows sit at x 100, 200, 300, with frequency heights 890, 880, 870 and running-sum heights
    // 700, 400, 100 twips.
    Hypsometry h;
    h.HypsoN = 3;
    for (int i = 1; i <= 3; ++i) {
        h.HypsoX[i] = 100.0 * i;
        h.HypsoY[i] = 900 - 10.0 * i;
        h.HypsoCumY[i] = 1000 - 300.0 * i;
    }
    return h;
}

TEST(ElevationDrawing, GuideLinesCurveAndHypsometryInOrder)
{
    SynthesisModel model = diagonalModel(kPicture, true);
    Surface picture("pictElev", kPicture);
    drawElevationPlot(model, threeRows(), DisplaySwitches{1, 0}, picture);
    const std::vector<LineOp> lines = picture.lines();
    // There are 5 guide lines and 6 segments through the seven-layer chain of nodes. The three
    // rows add 2 cumulative segments.
    ASSERT_EQ(lines.size(), 5u + 6u + 2u);
    // Guide lines across the plot at 90, 70, 50, 30, 10 %, top first, grey, one pixel.
    const double guideY[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].color, qbColor(7));
        EXPECT_EQ(lines[i].width, 1);
        EXPECT_EQ(lines[i].x1, 0);
        EXPECT_EQ(lines[i].x2, static_cast<float>(kW));
        // Guide y is the fraction times the 1000-twip height: 100, 300, 500, 700 and 900.
        EXPECT_FLOAT_EQ(lines[i].y1, guideY[i] * kH);
        EXPECT_EQ(lines[i].y1, lines[i].y2);
    }
    // The elevation curve from node 0 up to node 1, light blue, two pixels.
    const int order[] = {0, 2, 4, 6, 8, 10, 1};
    for (int s = 0; s < 6; ++s) {
        const LineOp& segment = lines[5 + s];
        EXPECT_EQ(segment.color, qbColor(9));
        EXPECT_EQ(segment.width, 2);
        // Row 0 of ElevNode holds x and row 1 holds y. Each segment starts at one node's x and
        // ends at the next node's y in the chain.
        EXPECT_FLOAT_EQ(segment.x1, model.ElevNode[0][order[s]]);
        EXPECT_FLOAT_EQ(segment.y2, model.ElevNode[1][order[s + 1]]);
    }
    // The cumulative hypsometry, light green, two pixels; no frequency curve.
    EXPECT_EQ(lines[11].color, qbColor(10));
    EXPECT_EQ(lines[11].width, 2);
    // The first green segment starts at row 1 (HypsoX 100, HypsoCumY 700). The last one ends at
    // row 3 (300, 100).
    EXPECT_EQ(lines[11].x1, 100);
    EXPECT_EQ(lines[11].y1, 700);
    EXPECT_EQ(lines[12].x2, 300);
    EXPECT_EQ(lines[12].y2, 100);
    // Drawing must leave the pen width at 1 afterwards.
    EXPECT_EQ(picture.drawWidth(), 1);
}

TEST(ElevationDrawing, SwitchesAndResolutionChooseTheLines)
{
    SynthesisModel model = diagonalModel(kPicture, false);
    Surface picture("pictElev", kPicture);
    drawElevationPlot(model, threeRows(), DisplaySwitches{1, 0}, picture);
    // At eleven-layer resolution there are 9 guide lines and 10 curve segments, against 5 and 6
    // above.
    EXPECT_EQ(linesIn(picture, qbColor(7), 1).size(), 9u);
    EXPECT_EQ(linesIn(picture, qbColor(9), 2).size(), 10u);

    // This switch pair turns off the guides. The green line now follows HypsoY, from 890 down to
    // 870, one pixel wide.
    drawElevationPlot(model, threeRows(), DisplaySwitches{0, 1}, picture);
    EXPECT_TRUE(linesIn(picture, qbColor(7), 1).empty());
    // Frequency curves: the hypsometric one in green, one pixel wide.
    const auto frequency = linesIn(picture, qbColor(10), 1);
    ASSERT_EQ(frequency.size(), 2u);
    EXPECT_EQ(frequency[0].y1, 890);
    EXPECT_EQ(frequency[1].y2, 870);
}

TEST(ElevationDrawing, ASingleRowDrawsNoGreenLine)
{
    SynthesisModel model = diagonalModel(kPicture, true);
    Hypsometry one;
    one.HypsoN = 1;
    Surface picture("pictElev", kPicture);
    // A single row has no neighbour to join, so neither the thin nor the thick green line is
    // drawn.
    drawElevationPlot(model, one, DisplaySwitches{1, 1}, picture);
    EXPECT_TRUE(linesIn(picture, qbColor(10), 1).empty());
    EXPECT_TRUE(linesIn(picture, qbColor(10), 2).empty());
}

TEST(ElevationFrequencyCurve, TheDiagonalGivesAFlatLineAtNinetyPercent)
{
    for (const bool sevenLayers : {true, false}) {
        SCOPED_TRACE(sevenLayers ? "7 layers" : "11 layers");
        SynthesisModel model = diagonalModel(kPicture, sevenLayers);
        // Evenly spaced nodes are all distinct, so drawing the frequency curve must not change the
        // model.
        const NodeArray start = model.ElevNode;
        Surface picture("pictElev", kPicture);
        drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 1}, picture);
        EXPECT_EQ(model.ElevNode, start);
        const auto curve = linesIn(picture, qbColor(9), 1);
        const std::size_t middles = sevenLayers ? 5 : 9;
        ASSERT_EQ(curve.size(), middles + 1);
        // From node 0 on the bottom edge up to the first segment's middle ...
        EXPECT_EQ(curve.front().x1, 0);
        EXPECT_EQ(curve.front().y1, static_cast<float>(kH));
        // The first middle lies at half of the first segment, 0.05 × 2000 = 100 twips.
        EXPECT_FLOAT_EQ(curve.front().x2, 0.05 * kW);
        // ... flat at 10 % below the top edge ...
        for (std::size_t i = 0; i + 1 < curve.size(); ++i)
            EXPECT_NEAR(curve[i].y2, 0.1 * kH, 1e-3);
        // ... and down to the bottom edge under node 1.
        EXPECT_EQ(curve.back().x2, static_cast<float>(kW));
        EXPECT_EQ(curve.back().y2, static_cast<float>(kH));
    }
}

TEST(ElevationFrequencyCurve, EqualNodesMoveOneTwipAndStayMoved)
{
    SynthesisModel model = diagonalModel(kPicture, true);
    // Gives node 4 the same x as node 2, which makes the segment between them zero wide.
    model.ElevNode[0][4] = model.ElevNode[0][2];
    const double shared = model.ElevNode[0][2];
    Surface picture("pictElev", kPicture);
    drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 0}, picture);
    EXPECT_EQ(model.ElevNode[0][4], shared) << "no correction without the frequency curve";

    drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 1}, picture);
    // The frequency curve shifts the second node of the equal pair one twip right and writes that
    // into the model.
    EXPECT_EQ(model.ElevNode[0][4], shared + 1);
    // The one-twip segment is the densest: its middle reaches 10 % below the top edge.
    const auto curve = linesIn(picture, qbColor(9), 1);
    // The one-twip segment's middle lies half a twip past the shared x, at the top of the scale.
    EXPECT_FLOAT_EQ(curve[1].x2, shared + 0.5);
    EXPECT_FLOAT_EQ(curve[1].y2, 0.1 * kH);
    // Once the nodes differ, drawing again applies no further shift.
    drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 1}, picture);
    EXPECT_EQ(model.ElevNode[0][4], shared + 1);
}

TEST(ElevationFrequencyCurve, OfThreeEqualNodesOnlyTheMiddleOneMoves)
{
    SynthesisModel model = diagonalModel(kPicture, true);
    const double shared = model.ElevNode[0][4];
    // Nodes 2, 4 and 6 share one x. Only the middle one moves, which leaves segment 4 → 6 at −1
    // twip.
    model.ElevNode[0][2] = shared;
    model.ElevNode[0][6] = shared;
    Surface picture("pictElev", kPicture);
    drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 1}, picture);
    EXPECT_EQ(model.ElevNode[0][2], shared);
    EXPECT_EQ(model.ElevNode[0][4], shared + 1);
    EXPECT_EQ(model.ElevNode[0][6], shared);
    // The segment 4 -> 6 is one twip wide backwards: its point lies below the bottom edge.
    const auto curve = linesIn(picture, qbColor(9), 1);
    EXPECT_FLOAT_EQ(curve[2].x2, shared + 0.5);
    EXPECT_GT(curve[2].y2, kH);
}

TEST(ElevationFrequencyCurve, NoRisingSegmentDrawsNoCurve)
{
    SynthesisModel model = diagonalModel(kPicture, true);
    // Every segment runs backwards: there is no density to scale by.
    const int order[] = {0, 2, 4, 6, 8, 10, 1};
    // The chain's x values fall 1000, 990, …, 940, so every segment has negative width.
    for (int i = 0; i < 7; ++i)
        model.ElevNode[0][order[i]] = 1000 - 10.0 * i;
    Surface picture("pictElev", kPicture);
    drawElevationPlot(model, Hypsometry{}, DisplaySwitches{0, 1}, picture);
    EXPECT_TRUE(linesIn(picture, qbColor(9), 1).empty());
    // The lines that are still drawn (guides and the like) must keep finite y values even though
    // no density scale exists.
    for (const LineOp& line : picture.lines())
        EXPECT_TRUE(std::isfinite(line.y1) && std::isfinite(line.y2));
}

}  // namespace
}  // namespace kelvara
