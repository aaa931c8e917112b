#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "elevation/elevation_plot.h"
#include "elevation_test_support.h"
#include "model/nodes.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace elevation_plot_test {

using testing_support::diagonalModel;

// A square picture whose band limits (0.05 H, 0.15 H, ...) are whole twips.
constexpr Geometry kSquare{0, 0, 2000, 2000};
constexpr double kW = kSquare.width;
constexpr double kH = kSquare.height;

std::vector<int> movedNodes(const NodeArray& before, const NodeArray& after)
{
    std::vector<int> moved;
    for (int k = 0; k < kNodeSlots; ++k)
        if (before[0][k] != after[0][k])
            moved.push_back(k);
    return moved;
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

class ElevationClickBandTest : public testing::TestWithParam<BandCase> {};

TEST_P(ElevationClickBandTest, MovesTheNodeOfTheBand)
{
    const BandCase& c = GetParam();
    SynthesisModel model = diagonalModel(kSquare, c.sevenLayers);
    const NodeArray before = model.ElevNode;
    // 50 twips left of the node's own place lies between its neighbours in both modes.
    model.ElevClickX = static_cast<float>(c.node ? before[0][*c.node] - 50 : 1234);
    model.ElevClickY = c.y;
    moveNodeToElevationClick(model, kH);
    if (c.node) {
        EXPECT_EQ(movedNodes(before, model.ElevNode), std::vector<int>{*c.node});
        EXPECT_EQ(model.ElevNode[0][*c.node], model.ElevClickX);
    } else {
        EXPECT_TRUE(movedNodes(before, model.ElevNode).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(ElevenLayers, ElevationClickBandTest,
    testing::Values(BandCase{false, 0, 1}, BandCase{false, 99, 1}, BandCase{false, 100, std::nullopt},
        BandCase{false, 101, 10}, BandCase{false, 300, 10}, BandCase{false, 301, 9}, BandCase{false, 400, 9},
        BandCase{false, 700, 8}, BandCase{false, 900, 7}, BandCase{false, 1000, 6}, BandCase{false, 1100, 6},
        BandCase{false, 1300, 5}, BandCase{false, 1500, 4}, BandCase{false, 1700, 3}, BandCase{false, 1900, 2},
        BandCase{false, 1901, 0}, BandCase{false, 2000, 0}));

INSTANTIATE_TEST_SUITE_P(SevenLayers, ElevationClickBandTest,
    testing::Values(BandCase{true, 0, 1}, BandCase{true, 100, std::nullopt}, BandCase{true, 101, 10},
        BandCase{true, 299, 10}, BandCase{true, 300, std::nullopt}, BandCase{true, 400, std::nullopt},
        BandCase{true, 500, std::nullopt}, BandCase{true, 501, 8}, BandCase{true, 700, std::nullopt},
        BandCase{true, 1000, 6}, BandCase{true, 1100, std::nullopt}, BandCase{true, 1300, std::nullopt}, BandCase{true, 1301, 4},
        BandCase{true, 1700, std::nullopt}, BandCase{true, 1899, 2}, BandCase{true, 1900, std::nullopt},
        BandCase{true, 1901, 0}));

TEST(ElevationClick, HoldsTheNodeBetweenItsNeighbours)
{
    SynthesisModel model = diagonalModel(kSquare, true);
    // Y = 0.5 H, X = 0.8 W moves node 6, which node 8 at 0.7 W stops.
    model.ElevClickX = static_cast<float>(0.8 * kW);
    model.ElevClickY = static_cast<float>(0.5 * kH);
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode[0][6], model.ElevNode[0][8]);

    model.ElevClickX = static_cast<float>(0.1 * kW);
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode[0][6], model.ElevNode[0][4]);

    // At the far left the bottom node stays at 0 and the top node stops at node 10.
    model.ElevClickX = 0;
    model.ElevClickY = static_cast<float>(kH);
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode[0][0], 0);
    model.ElevClickY = 0;
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode[0][1], model.ElevNode[0][10]);
}

TEST(ElevationClick, RetestsTheNewXAgainstTheUpperNeighbour)
{
    // Neighbours out of order, as after switching resolutions: the node first takes the lower
    // neighbour's x, which is then tested against the upper neighbour.
    SynthesisModel model = diagonalModel(kSquare, false);
    model.ElevNode[0][5] = 1000;
    model.ElevNode[0][7] = 600;
    model.ElevClickX = 500;
    model.ElevClickY = static_cast<float>(0.5 * kH);
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode[0][6], 600);
}

TEST(ElevationClick, TheRememberedClickAppliesAgainAfterAResolutionSwitch)
{
    SynthesisModel model = diagonalModel(kSquare, true);
    const NodeArray start = model.ElevNode;
    // Before any click: (W, 0) sets the top node to where it already is.
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode, start);

    model.ElevClickX = static_cast<float>(0.5 * kW);
    model.ElevClickY = static_cast<float>(0.2 * kH);
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(model.ElevNode, start);
    model.sevenLayers = false;
    moveNodeToElevationClick(model, kH);
    EXPECT_EQ(movedNodes(start, model.ElevNode), std::vector<int>{9});
    EXPECT_EQ(model.ElevNode[0][9], model.ElevNode[0][8]);
}

}  // namespace elevation_plot_test
}  // namespace
}  // namespace kelvara
