#include <cmath>

#include "platform/numbers.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using MouseEditingTest = ReplayTest;

constexpr double W = 2892;
constexpr double H = 2172;

TEST_F(MouseEditingTest, TheFirstClickRunsTheChainOnTheDefaultModel)
{
    const auto d = replay("start\nclick pictElev 2892 10\ndump\n").at(0);
    EXPECT_EQ(d["captions"]["lblSynN"], "100");
    EXPECT_EQ(d["captions"]["lblSynMean"], "150.5");
    EXPECT_EQ(d["captions"]["lblSynSD"], "2.90");
    EXPECT_EQ(d["captions"]["lblSynSkew"], "0.00");
    EXPECT_EQ(d["captions"]["lblSynKurt"], "-1.20");
    EXPECT_FALSE(d["controls"]["lblClickHere"]["visible"]);
    EXPECT_TRUE(d["controls"]["chkRandom"]["enabled"]);
    EXPECT_TRUE(d["controls"]["chkAddErr"]["enabled"]);
    EXPECT_NEAR(d["model"]["SyntAge"][0].get<double>(), 101, 1e-9);
    EXPECT_NEAR(d["model"]["SyntAge"][99].get<double>(), 200, 1e-9);
}

TEST_F(MouseEditingTest, AClickBeyondTheNeighbourIsClampedToIt)
{
    const auto d = replay("start\nclick pictElev " + std::to_string(0.8 * W) + " " + std::to_string(0.5 * H) + "\ndump\n").at(0);
    EXPECT_NEAR(d["model"]["ElevNode"][0][6].get<double>(), 0.7 * W, 1e-3);
}

TEST_F(MouseEditingTest, AClickInAGapMovesNothingButRecomputes)
{
    const auto dumps = replay("start\ndump\nclick pictElev 100 " + std::to_string(0.2 * H) + "\ndump\n");
    EXPECT_EQ(dumps[0]["model"]["ElevNode"], dumps[1]["model"]["ElevNode"]);
    EXPECT_EQ(dumps[1]["captions"]["lblSynMean"], "150.5");
}

TEST_F(MouseEditingTest, SwitchingResolutionReappliesTheRememberedClick)
{
    const auto dumps = replay("start\nclick pictElev 2200 " + std::to_string(0.2 * H)
                              + "\ndump\nmenu Resolution \"11 layers\"\ndump\nmenu Resolution \"7 layers\"\ndump\n");
    EXPECT_NEAR(dumps[0]["model"]["ElevNode"][0][9].get<double>(), 0.8 * W, 1e-3);
    // Node 9 lies between node 8 (0.7 W) and node 10 (0.9 W), so the click at 2200 stays as it is.
    EXPECT_NEAR(dumps[1]["model"]["ElevNode"][0][9].get<double>(), 2200, 1e-3);
    EXPECT_TRUE(dumps[1]["menus"]["11 layers"]["checked"]);
    EXPECT_FALSE(dumps[1]["menus"]["7 layers"]["checked"]);
    EXPECT_TRUE(dumps[2]["menus"]["7 layers"]["checked"]);
}

// Nodes 8, 6 and 4 pushed to the right in "7 layers" leave nodes 5 and 7, which only "11 layers"
// uses, on the old diagonal unless the switch places them on the curve: both curves must rise.
TEST_F(MouseEditingTest, SwitchingResolutionKeepsBothCurvesRising)
{
    std::string clicks;
    for (const char* plot : {"pictElev", "pictProf"})
        for (const double height : {0.3, 0.5, 0.7})
            clicks += std::string("click ") + plot + " " + std::to_string(0.95 * W) + " " + std::to_string(height * H) + "\n";
    const auto dumps = replay("start\n" + clicks + "menu Resolution \"11 layers\"\ndump\n"
                              "menu Resolution \"7 layers\"\nmenu Resolution \"11 layers\"\ndump\n");
    for (const auto& dump : dumps) {
        for (const char* curve : {"ElevNode", "ProfNode"}) {
            const auto& x = dump["model"][curve][0];
            double previous = x[0].get<double>();
            for (const int slot : {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
                EXPECT_GE(x[slot].get<double>(), previous) << curve << " node " << slot;
                previous = x[slot].get<double>();
            }
            EXPECT_NEAR(x[5].get<double>(), 0.9 * W, 1e-3) << curve << ": node 5 lies on the line from 4 to 6";
        }
    }
}

TEST_F(MouseEditingTest, ResolutionSwitchesBeforeAnyClickMoveNoNode)
{
    const auto dumps = replay("start\ndump\nmenu Resolution \"11 layers\"\nmenu Resolution \"7 layers\"\ndump\n");
    // The nodes only "11 layers" uses already lie on the diagonal: placing them there again moves
    // them by rounding at most.
    for (const char* curve : {"ElevNode", "ProfNode"})
        for (int slot = 0; slot < 11; ++slot)
            EXPECT_NEAR(dumps[1]["model"][curve][0][slot].get<double>(),
                        dumps[0]["model"][curve][0][slot].get<double>(), 1e-9) << curve << " node " << slot;
}

TEST_F(MouseEditingTest, AProfileClickShowsAgeAndElevationOfThePoint)
{
    // The corners where the bottom and the top node go without a clamp.
    const auto corners = replay("start\nclick pictProf 0 2172\ndump\nclick pictProf 2892 0\ndump\n");
    const std::string maxElev = corners[0]["captions"]["lblMAXelev2"];
    EXPECT_EQ(corners[0]["captions"]["lblJustAge"], "100 Ma");
    EXPECT_EQ(corners[0]["captions"]["lblJustElev"], "0 m");
    EXPECT_EQ(corners[1]["captions"]["lblJustAge"], "200 Ma");
    EXPECT_EQ(corners[1]["captions"]["lblJustElev"], maxElev + " m");
    EXPECT_TRUE(corners[0]["controls"]["lblJustAge"]["visible"]);
    EXPECT_FALSE(corners[0]["controls"]["lblClickHere"]["visible"]);
    // The profile click does not enable the band's check boxes; only the elevation plot does.
    EXPECT_FALSE(corners[0]["controls"]["chkRandom"]["enabled"]);

    const auto middle = replay("start\nclick pictProf 1446 1086\ndump\nclick form 10 10\ndump\n");
    EXPECT_EQ(middle[0]["captions"]["lblJustAge"], "150 Ma");
    EXPECT_FALSE(middle[1]["controls"]["lblJustAge"]["visible"]);
    EXPECT_FALSE(middle[1]["controls"]["lblJustElev"]["visible"]);
}

TEST_F(MouseEditingTest, AfterAClampTheProfilePopUpsShowWhereTheNodeWent)
{
    // Node 8 goes to 2000; then a click at 2600 in the band of node 6 (at 1000 of its 1086) is held
    // at node 8's x: the pop-ups show node 6 where it stands, not the click.
    const auto dumps = replay("start\nclick pictProf 2000 650\nclick pictProf 2600 1000\ndump\n"
                              "click pictProf 1500 1000\ndump\n");
    const double maxElev = std::stod(dumps[0]["captions"]["lblMAXelev2"].get<std::string>());
    EXPECT_NEAR(dumps[0]["model"]["ProfNode"][0][6].get<double>(), 2000, 1e-3);
    EXPECT_EQ(dumps[0]["captions"]["lblJustAge"], "169 Ma");
    EXPECT_EQ(dumps[0]["captions"]["lblJustElev"], plainText(maxElev - std::floor(maxElev * 1086 / H)) + " m");
    // Without a clamp the node stands at the click's x: the pop-ups show the click, as before.
    EXPECT_EQ(dumps[1]["captions"]["lblJustAge"], "151 Ma");
    EXPECT_EQ(dumps[1]["captions"]["lblJustElev"], plainText(maxElev - std::floor(maxElev * 1000 / H)) + " m");
}

TEST_F(MouseEditingTest, RightClicksOpenTheOptionsDialog)
{
    for (const char* target : {"pictElev", "pictProf", "pictDist", "form"}) {
        const auto d = replay(std::string("start\nclick ") + target + " 100 100 right\ndump\n").at(0);
        EXPECT_TRUE(d["options"]["visible"]) << target;
        EXPECT_EQ(d["options"]["txtMaxFT"], "200") << target;
        EXPECT_EQ(d["captions"]["lblSynN"], "") << target;
    }
}

TEST_F(MouseEditingTest, RightClicksElsewhereOpenNothing)
{
    replay("start\n");
    for (const char* target : {"pictRethati", "pictVertBar", "pictElevHoriBar"}) {
        m_session->form.mouseDown(target, 100, 100, 2);
        EXPECT_FALSE(m_session->form.options.visible()) << target;
    }
}

TEST_F(MouseEditingTest, MalformedLinesStopTheReplayWithTheirLineNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"start\nclick pictElev ten 10\n", "line 2: "},
        {"start\n\n# comment\nfly away\n", "line 4: unknown event fly"},
        {"start\ncheck chkRandom 2\n", "line 2: "},
        {"start\nstart\n", "line 2: "},
        {"start\noptions txtMinFT=1\n", "line 2: "},
    };
    for (const auto& [script, expected] : cases) {
        std::string problem;
        replay(script, &problem);
        EXPECT_TRUE(problem.starts_with(expected)) << script << " gave " << problem;
    }
}

TEST_F(MouseEditingTest, ExitEndsTheReplay)
{
    const auto dumps = replay("start\nmenu File Exit\ndump\n");
    EXPECT_TRUE(dumps.empty());
}

}  // namespace
}  // namespace kelvara
