// The pointer over the model plots without a pressed button: the node a click there would move
// is ringed (none in a gap between the "7 layers" bands), and hovering changes nothing else.
#include <optional>

#include "app/replay_dump.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace pointer_hover_test {

using PointerHoverTest = ReplayTest;

constexpr double H = 2172;

struct HoverCase {
    const char* name;
    std::string script;  // events before the hover
    std::string plot;
    double y;
    std::optional<int> node;
};

void PrintTo(const HoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class HoveredNode : public PointerHoverTest, public testing::WithParamInterface<HoverCase> {};

TEST_P(HoveredNode, IsTheNodeAClickThereMoves)
{
    const HoverCase& c = GetParam();
    const std::string at = c.plot + " 1700 " + std::to_string(c.y) + "\n";
    const auto hovered = replay(c.script + "hover " + at + "dump\n").at(0);
    if (c.node)
        EXPECT_EQ(hovered["highlight"], (nlohmann::json{{"target", c.plot}, {"node", *c.node}}));
    else
        EXPECT_TRUE(hovered["highlight"].is_null());
    // The click at that point moves exactly that node, or none.
    const auto before = replay(c.script + "dump\n").at(0)["model"];
    const auto clicked = replay(c.script + "click " + at + "dump\n").at(0)["model"];
    const char* curve = c.plot == "pictElev" ? "ElevNode" : "ProfNode";
    for (int node = 0; node <= 10; ++node)
        EXPECT_EQ(clicked[curve][0][node] != before[curve][0][node], c.node == node) << "node " << node;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, HoveredNode,
    testing::Values(HoverCase{"elevation_top_band", "", "pictElev", 0.02 * H, 1},
                    HoverCase{"elevation_band_of_node_6", "", "pictElev", 0.52 * H, 6},
                    HoverCase{"elevation_gap", "", "pictElev", 0.2 * H, std::nullopt},
                    HoverCase{"elevation_gap_low", "", "pictElev", 0.8 * H, std::nullopt},
                    HoverCase{"profile_band_of_node_4", "", "pictProf", 0.7 * H, 4},
                    HoverCase{"profile_gap", "", "pictProf", 0.4 * H, std::nullopt},
                    HoverCase{"profile_bottom_band", "", "pictProf", 0.99 * H, 0},
                    HoverCase{"eleven_layers_fill_the_gap", "menu Resolution \"11 layers\"\n", "pictElev", 0.2 * H, 9},
                    HoverCase{"eleven_layers_profile", "menu Resolution \"11 layers\"\n", "pictProf", 0.4 * H, 7}),
    [](const testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

// The circles of a plot in a dump.
std::vector<nlohmann::json> circles(const nlohmann::json& surface)
{
    std::vector<nlohmann::json> found;
    for (const auto& operation : surface["operations"])
        if (operation["op"] == "circle")
            found.push_back(operation);
    return found;
}

TEST_F(PointerHoverTest, TheRingSitsOnTheNodeAndGoesWithThePointer)
{
    const auto dumps = replay("click pictElev 1500 800\ndump surfaces\n"
                              "hover pictElev 100 1086\ndump surfaces\n"
                              "hover pictProf 100 1500\ndump surfaces\n"
                              "hover pictProf 100 " + std::to_string(0.4 * H) + "\ndump surfaces\n");
    const auto& plain = dumps[0]["surfaces"];
    // Over node 6 of the elevation curve: one ring around it, the rest of the plot unchanged.
    const auto& elevation = dumps[1]["surfaces"]["pictElev"];
    const auto rings = circles(elevation);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(rings[0]["x"].get<double>(), dumps[1]["model"]["ElevNode"][0][6].get<double>(), 1e-3);
    EXPECT_NEAR(rings[0]["y"].get<double>(), dumps[1]["model"]["ElevNode"][1][6].get<double>(), 1e-3);
    EXPECT_EQ(rings[0]["width"], 2);
    nlohmann::json withoutRing = elevation;
    withoutRing["operations"].erase(withoutRing["operations"].size() - 1);
    EXPECT_EQ(withoutRing, plain["pictElev"]);
    // Over the profile: the ring moves there.
    EXPECT_EQ(dumps[2]["surfaces"]["pictElev"], plain["pictElev"]);
    EXPECT_EQ(circles(dumps[2]["surfaces"]["pictProf"]).size(), 1u);
    EXPECT_EQ(dumps[2]["highlight"]["node"], 4);
    // Over a gap: no ring anywhere, and the plots are as they were.
    EXPECT_EQ(dumps[3]["surfaces"], plain);
    EXPECT_TRUE(dumps[3]["highlight"].is_null());
}

TEST_F(PointerHoverTest, RedrawsKeepTheRingOnTheNodeWhereverItGoes)
{
    // A click under the resting pointer moves the node: the redrawn plot rings it at its new place.
    auto dumps = replay("hover pictProf 1700 1086\nclick pictProf 1700 1086\ndump surfaces\n");
    auto rings = circles(dumps[0]["surfaces"]["pictProf"]);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(rings[0]["x"].get<double>(), 1700, 1e-3);
    // A resolution switch sorts the resting pointer into the new bands.
    dumps = replay("hover pictElev 1700 " + std::to_string(0.2 * H) + "\nmenu Resolution \"11 layers\"\ndump surfaces\n"
                   "menu Resolution \"7 layers\"\ndump surfaces\n");
    EXPECT_EQ(dumps[0]["highlight"], (nlohmann::json{{"target", "pictElev"}, {"node", 9}}));
    EXPECT_EQ(circles(dumps[0]["surfaces"]["pictElev"]).size(), 1u);
    EXPECT_TRUE(dumps[1]["highlight"].is_null());
    EXPECT_TRUE(circles(dumps[1]["surfaces"]["pictElev"]).empty());
}

TEST_F(PointerHoverTest, HoveringChangesNeitherTheModelNorTheRememberedClicks)
{
    const std::string clicks = "click pictElev 1500 800\nclick pictProf 900 1200\n";
    const auto plain = replay(clicks + "menu Resolution \"11 layers\"\ndump\n").at(0);
    const SynthesisModel plainModel = m_session->form.workspace.model;
    const auto hovered = replay("hover pictElev 2000 300\n" + clicks + "hover pictProf 10 10\nhover pictElev 5 2000\n"
                                "menu Resolution \"11 layers\"\ndump\n").at(0);
    const SynthesisModel& hoveredModel = m_session->form.workspace.model;
    EXPECT_EQ(hovered["model"], plain["model"]);
    EXPECT_EQ(hovered["captions"], plain["captions"]);
    for (const auto& [hoveredClick, plainClick] :
         {std::pair{hoveredModel.ElevClickX, plainModel.ElevClickX}, {hoveredModel.ElevClickY, plainModel.ElevClickY},
          {hoveredModel.ProfClickX, plainModel.ProfClickX}, {hoveredModel.ProfClickY, plainModel.ProfClickY}})
        EXPECT_EQ(hoveredClick, plainClick);
}

TEST_F(PointerHoverTest, LeavingThePlotTakesTheRingAway)
{
    const auto dumps = replay("click pictElev 1500 800\ndump surfaces\nhover pictElev 100 1086\n");
    MainForm& form = m_session->form;
    ASSERT_TRUE(form.highlight());
    form.mouseLeave();
    EXPECT_FALSE(form.highlight());
    EXPECT_EQ(surfaceJson(form.plots.surfaces.pictElev), dumps[0]["surfaces"]["pictElev"]);
    EXPECT_EQ(form.mouseHover("pictDist", 100, 1086), std::nullopt);
    EXPECT_EQ(form.mouseHover("pictProf", 100, 1086), std::optional<int>(6));
}

TEST_F(PointerHoverTest, MalformedHoverLinesStopTheReplay)
{
    for (const char* script : {"hover pictDist 10 10\n", "hover pictElev ten 10\n", "hover pictElev 10\n"}) {
        std::string problem;
        replay(script, &problem);
        EXPECT_TRUE(problem.starts_with("line 1: hover takes")) << script << " gave " << problem;
    }
}

}  // namespace pointer_hover_test
}  // namespace
}  // namespace kelvara
