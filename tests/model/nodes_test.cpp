/*
 * Tests the node-slot helpers. nodeLevel gives each of the kNodeSlots slots a level in percent:
 * slot 0 is the bottom, slot 1 the top, and slots 2..10 lie at 10..90. nodesInUse lists the slots
 * for seven or eleven layers from bottom to top. defaultNodeCurve puts the nodes on the picture's
 * diagonal, and setDefaultModel resets both curves. placeNodesInUse sets the x of the slots in use
 * from percents, and placeUnusedNodesOnCurve puts the remaining slots on straight lines between
 * their neighbours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

TEST(NodeLevel, BottomTopAndTheNineBetween)
{
    // Slot 1 is the top although it comes second, which is why nodesInUse lists it last.
    const std::vector<int> expected{0, 100, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int k = 0; k < kNodeSlots; ++k)
        EXPECT_EQ(nodeLevel(k), expected[k]) << "node " << k;
}

TEST(NodesInUse, BottomToTopForEachResolution)
{
    const auto seven = nodesInUse(true);
    const auto eleven = nodesInUse(false);
    // Seven layers use slot 0, the even slots 2..10 and slot 1, which gives levels 0, 20, …, 80
    // and 100.
    EXPECT_EQ(std::vector<int>(seven.begin(), seven.end()), (std::vector<int>{0, 2, 4, 6, 8, 10, 1}));
    EXPECT_EQ(std::vector<int>(eleven.begin(), eleven.end()), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    for (const bool sevenLayers : {true, false}) {
        const auto nodes = nodesInUse(sevenLayers);
        for (std::size_t index = 1; index < nodes.size(); ++index)
            EXPECT_LT(nodeLevel(nodes[index - 1]), nodeLevel(nodes[index]));
    }
}

TEST(DefaultNodeCurve, IsTheDiagonalOfThePicture)
{
    const Geometry picture{0, 0, 2000, 1000};
    // Row 0 holds x and row 1 holds y. For a 2000 × 1000 picture, slot k sits at ((k − 1) × 200,
    // 1000 − (k − 1) × 100), so slot 6 is at (1000, 500). Slot 0 is at the bottom-left and slot 1
    // at the top-right.
    const NodeArray nodes = defaultNodeCurve(picture);
    EXPECT_EQ(nodes[0][0], 0);
    EXPECT_EQ(nodes[1][0], 1000);
    EXPECT_EQ(nodes[0][1], 2000);
    EXPECT_EQ(nodes[1][1], 0);
    for (int k = 2; k <= 10; ++k) {
        EXPECT_DOUBLE_EQ(nodes[0][k], (k - 1) * 200.0) << "node " << k;
        EXPECT_DOUBLE_EQ(nodes[1][k], 1000 - (k - 1) * 100.0) << "node " << k;
    }
}

TEST(SetDefaultModel, StartsBothCurvesOnTheDiagonalInSevenLayers)
{
    SynthesisModel model;
    model.sevenLayers = false;
    model.Nsel = 37;
    setDefaultModel(model);
    EXPECT_TRUE(model.sevenLayers);
    EXPECT_EQ(model.ElevNode, defaultNodeCurve(layout::pictElev));
    EXPECT_EQ(model.ProfNode, defaultNodeCurve(layout::pictProf));
    EXPECT_EQ(model.ElevClickX, 2892.0f);
    EXPECT_EQ(model.ProfClickX, 2892.0f);
    EXPECT_EQ(model.ElevClickY, 0.0f);
    EXPECT_FALSE(model.synthesized);
    // Resetting the curves leaves Nsel at its earlier value.
    EXPECT_EQ(model.Nsel, 37) << "the working set size is not part of the curves' defaults";
}

TEST(PlaceNodesInUse, WritesOnlyTheSlotsOfTheResolution)
{
    NodeArray nodes = defaultNodeCurve(layout::pictElev);
    const NodeArray before = nodes;
    // The percents are applied in nodesInUse(true) order, 0, 2, 4, 6, 8, 10 and 1, on a width of
    // 1000. So 5 % puts slot 2 at 50 and 75 % puts slot 10 at 750. The odd slots keep their old x.
    placeNodesInUse(nodes, std::vector<double>{0, 5, 10, 50, 60, 75, 100}, true, 1000);
    const std::vector<double> expected{0, 1000, 50, before[0][3], 100, before[0][5], 500, before[0][7], 600,
        before[0][9], 750};
    for (int k = 0; k < kNodeSlots; ++k)
        EXPECT_DOUBLE_EQ(nodes[0][k], expected[k]) << "node " << k;
    EXPECT_EQ(nodes[1], before[1]) << "the y of the nodes never changes";
}

TEST(PlaceUnusedNodesOnCurve, PutsTheSlotsOfTheOtherResolutionOnTheLineBetweenTheirNeighbours)
{
    NodeArray nodes = defaultNodeCurve(layout::pictElev);
    placeNodesInUse(nodes, std::vector<double>{0, 10, 20, 60, 70, 90, 100}, true, 1000);
    // The odd slots get x values off the line, which the call below must overwrite rather than
    // use.
    nodes[0][3] = 900;
    nodes[0][7] = 0;
    const NodeArray shaped = nodes;
    placeUnusedNodesOnCurve(nodes, true);
    // Slot k lies at level (k - 1) * 10 %: 3 between 2 and 4, 5 between 4 and 6, and so on.
    const std::vector<double> expected{0, 1000, 100, 150, 200, 400, 600, 650, 700, 800, 900};
    for (int k = 0; k < kNodeSlots; ++k)
        EXPECT_DOUBLE_EQ(nodes[0][k], expected[k]) << "node " << k;
    EXPECT_EQ(nodes[1], shaped[1]);

    // "11 layers" uses every slot: nothing moves.
    placeUnusedNodesOnCurve(nodes = shaped, false);
    EXPECT_EQ(nodes, shaped);
}

}  // namespace
}  // namespace kelvara
