#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/nodes.h"
#include "plots/profile_plot.h"

namespace kelvara {
namespace {

// A square picture whose band limits (0.05 H, 0.15 H, ...) are whole twips.
constexpr Geometry kSquare{0, 0, 2000, 2000};
constexpr double kH = kSquare.height;
constexpr double kElevWidth = 2892;

SynthesisModel diagonalModel(bool sevenLayers)
{
    SynthesisModel model;
    model.ElevNode = defaultNodeCurve(Geometry{0, 0, kElevWidth, 2172});
    model.ProfNode = defaultNodeCurve(kSquare);
    model.sevenLayers = sevenLayers;
    model.ProfClickX = static_cast<float>(kSquare.width);
    return model;
}

struct BandCase {
    bool sevenLayers;
    float y;
    std::optional<int> node;
};

void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << (c.sevenLayers ? "7 layers" : "11 layers") << ", y = " << c.y;
}

class ProfileClickBandTest : public testing::TestWithParam<BandCase> {};

TEST_P(ProfileClickBandTest, MovesTheNodeOfTheBand)
{
    const BandCase& c = GetParam();
    SynthesisModel model = diagonalModel(c.sevenLayers);
    const NodeArray before = model.ProfNode;
    model.ProfClickX = static_cast<float>(c.node ? before[0][*c.node] - 50 : 1234);
    model.ProfClickY = c.y;
    moveNodeToProfileClick(model, kH);
    for (int k = 0; k < kNodeSlots; ++k) {
        const double expected = c.node == k ? model.ProfClickX : before[0][k];
        EXPECT_EQ(model.ProfNode[0][k], expected) << "node " << k;
    }
}

// The profile's own limits: 0.15 H and 0.75 H belong to no band in "11 layers".
INSTANTIATE_TEST_SUITE_P(ElevenLayers, ProfileClickBandTest,
    testing::Values(BandCase{false, 0, 1}, BandCase{false, 100, std::nullopt}, BandCase{false, 101, 10},
        BandCase{false, 299, 10}, BandCase{false, 300, std::nullopt}, BandCase{false, 301, 9},
        BandCase{false, 500, 9}, BandCase{false, 700, 8}, BandCase{false, 800, 7}, BandCase{false, 900, 7},
        BandCase{false, 1000, 6}, BandCase{false, 1100, 6}, BandCase{false, 1300, 5}, BandCase{false, 1499, 4},
        BandCase{false, 1500, std::nullopt}, BandCase{false, 1501, 3}, BandCase{false, 1700, 3},
        BandCase{false, 1900, 2}, BandCase{false, 1901, 0}));

INSTANTIATE_TEST_SUITE_P(SevenLayers, ProfileClickBandTest,
    testing::Values(BandCase{true, 0, 1}, BandCase{true, 100, std::nullopt}, BandCase{true, 200, 10},
        BandCase{true, 500, std::nullopt}, BandCase{true, 600, 8}, BandCase{true, 800, std::nullopt},
        BandCase{true, 1000, 6}, BandCase{true, 1400, 4}, BandCase{true, 1500, std::nullopt},
        BandCase{true, 1800, 2}, BandCase{true, 1900, std::nullopt}, BandCase{true, 1950, 0}));

TEST(ProfileClick, ComparesTheClickXWithBothNeighbours)
{
    SynthesisModel model = diagonalModel(false);
    model.ProfClickY = static_cast<float>(0.5 * kH);
    model.ProfClickX = 1900;
    moveNodeToProfileClick(model, kH);
    EXPECT_EQ(model.ProfNode[0][6], model.ProfNode[0][7]);
    model.ProfClickX = 10;
    moveNodeToProfileClick(model, kH);
    EXPECT_EQ(model.ProfNode[0][6], model.ProfNode[0][5]);

    // Neighbours out of order: the click x left of the lower one is not above the upper one,
    // so the node keeps the lower neighbour's x (the elevation plot would re-test that x).
    model.ProfNode[0][5] = 1000;
    model.ProfNode[0][7] = 600;
    model.ProfClickX = 500;
    moveNodeToProfileClick(model, kH);
    EXPECT_EQ(model.ProfNode[0][6], 1000);
    model.ProfClickX = 800;
    moveNodeToProfileClick(model, kH);
    EXPECT_EQ(model.ProfNode[0][6], 600);
}

TEST(ProfileClick, TheStartClickLeavesTheDefaultProfile)
{
    SynthesisModel model = diagonalModel(true);
    const NodeArray start = model.ProfNode;
    moveNodeToProfileClick(model, kH);
    EXPECT_EQ(model.ProfNode, start);
}

std::vector<LineOp> drawDefault(SynthesisModel& model, DisplaySwitches switches = {})
{
    Surface picture("pictProf", kSquare);
    Redraw_Profile(model, switches, kElevWidth, picture);
    EXPECT_EQ(picture.drawWidth(), 1);
    return picture.lines();
}

TEST(ProfileDrawing, EdgeBandsGuideLinesThenTheProfile)
{
    SynthesisModel model = diagonalModel(true);
    const auto lines = drawDefault(model);
    ASSERT_EQ(lines.size(), 2u + 5u + 6u);
    // With the default elevation curve both edge bands are one-pixel grey lines.
    EXPECT_EQ(lines[0].y1, 0);
    EXPECT_EQ(lines[0].width, 1);
    EXPECT_EQ(lines[1].y1, static_cast<float>(kH));
    EXPECT_EQ(lines[1].x2, static_cast<float>(kSquare.width));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lines[i].color, qbColor(7));
    const double fractions[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[2 + i].y1, static_cast<float>(fractions[i] * kH));
        EXPECT_EQ(lines[2 + i].color, qbColor(7));
    }
    const int order[] = {0, 2, 4, 6, 8, 10, 1};
    for (int s = 0; s < 6; ++s) {
        const LineOp& segment = lines[7 + s];
        EXPECT_EQ(segment.width, 2);
        EXPECT_EQ(segment.color, qbColor(9));
        EXPECT_EQ(segment.x1, static_cast<float>(model.ProfNode[0][order[s]]));
        EXPECT_EQ(segment.y2, static_cast<float>(model.ProfNode[1][order[s + 1]]));
    }
}

TEST(ProfileDrawing, ElevenLayersWithoutGuideLines)
{
    SynthesisModel model = diagonalModel(false);
    EXPECT_EQ(drawDefault(model).size(), 2u + 9u + 10u);
    EXPECT_EQ(drawDefault(model, DisplaySwitches{0, 0}).size(), 2u + 10u);
}

struct EdgeCase {
    double bottomNode;
    double topNode;
    int bottomPixels;
    int topPixels;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << "bottom node " << c.bottomNode << ", top node " << c.topNode;
}

class EdgeBandTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeBandTest, PenWidthsFollowTheSourceElevationRange)
{
    const EdgeCase& c = GetParam();
    SynthesisModel model = diagonalModel(true);
    model.ElevNode[0][0] = c.bottomNode;
    model.ElevNode[0][1] = c.topNode;
    const auto lines = drawDefault(model);
    EXPECT_EQ(lines[0].width, c.topPixels);
    EXPECT_EQ(lines[1].width, c.bottomPixels);
}

// Pixels = share of the axis * 2.05 * 2000 / 15, rounded half to even, at least 1.
INSTANTIATE_TEST_SUITE_P(Shares, EdgeBandTest,
    testing::Values(EdgeCase{0, kElevWidth, 1, 1},
        // A quarter of the axis below the lowest source elevation: 68.33 pixels.
        EdgeCase{0.25 * kElevWidth, kElevWidth, 68, 1},
        // The top node half of the axis below the right edge: 136.67 pixels.
        EdgeCase{0, 0.5 * kElevWidth, 1, 137},
        // Less than half a pixel, and a node a twip past the edge, still draw one pixel.
        EdgeCase{1, kElevWidth + 1, 1, 1},
        // The whole axis outside the source area: 273.33 pixels.
        EdgeCase{kElevWidth, 0, 273, 273}));

TEST(ProfileDrawing, EdgeBandsScaleWithTheScreenDensity)
{
    SynthesisModel model = diagonalModel(true);
    model.ElevNode[0][0] = 0.25 * kElevWidth;
    Surface picture("pictProf", kSquare);
    drawProfilePlot(model, DisplaySwitches{}, kElevWidth, 7.5, picture);
    EXPECT_EQ(picture.lines()[1].width, 137);
}

}  // namespace
}  // namespace kelvara
