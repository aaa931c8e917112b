// Drag editing: the node picked by a left press follows the pointer sideways while the button
// is held; a press without a move stays an ordinary click.
#include "replay_fixture.h"

namespace kelvara {
namespace {

using DragEditingTest = ReplayTest;

// drag is a press followed by moves, and clicks is a script of plain clicks that must leave the
// window in the same state.
struct DragCase {
    const char* name;
    std::string drag;     // a click, then moves
    std::string clicks;   // clicks that must leave the same window
};

// Lets the test framework print a case by its name.
void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs each drag case against its matching clicks.
class DragEquivalence : public DragEditingTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragEquivalence, EndsWhereAClickAtTheLastXAndThePressHeightEnds)
{
    // Each replay call returns the dumps of its own script, so index 0 is the one dump of each
    // script.
    const auto dragged = replay(GetParam().drag + "dump surfaces\n");
    const auto clicked = replay(GetParam().clicks + "dump surfaces\n");
    EXPECT_EQ(dragged[0]["model"], clicked[0]["model"]);
    EXPECT_EQ(dragged[0]["captions"], clicked[0]["captions"]);
    EXPECT_EQ(dragged[0]["controls"], clicked[0]["controls"]);
    EXPECT_EQ(dragged[0]["surfaces"], clicked[0]["surfaces"]);
    // Not one line of the drag script was ignored.
    EXPECT_TRUE(dragged[0]["ignored"].empty());
}

// Each drag ends like a click at its last x and at the press's y: the press at 1500,800 followed
// by moves to 1700 and then 2100 matches a click at 2100,800, and moves to 5000 or -300 match
// clicks at 2892 and at 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, DragEquivalence,
    testing::Values(
        DragCase{"elevation_sideways", "click pictElev 1500 800\ndrag pictElev 1700 800\ndrag pictElev 2100 800\n",
                 "click pictElev 2100 800\n"},
        // The hand wavers into other bands: the node of the press's band is still the one that moves.
        DragCase{"elevation_wavering", "click pictElev 1500 800\ndrag pictElev 1200 1900\ndrag pictElev 900 100\n",
                 "click pictElev 900 800\n"},
        DragCase{"profile_sideways", "click pictProf 1300 1086\ndrag pictProf 1500 1100\ndrag pictProf 1650 1050\n",
                 "click pictProf 1650 1086\n"},
        // Beyond the picture the node stops at its edge.
        DragCase{"profile_past_the_right_edge", "click pictProf 900 1200\ndrag pictProf 5000 1200\n",
                 "click pictProf 2892 1200\n"},
        DragCase{"elevation_past_the_left_edge", "click pictElev 1500 800\ndrag pictElev -300 800\n",
                 "click pictElev 0 800\n"},
        // Back to where it started: the same as the click alone.
        DragCase{"there_and_back", "click pictElev 1500 800\ndrag pictElev 2500 800\ndrag pictElev 1500 800\n",
                 "click pictElev 1500 800\nclick pictElev 2500 800\nclick pictElev 1500 800\n"},
        // A later press on the other picture starts a drag of its own.
        DragCase{"second_picture", "click pictElev 1500 800\nclick pictProf 900 1200\ndrag pictProf 400 600\n",
                 "click pictElev 1500 800\nclick pictProf 400 1200\n"},
        DragCase{"in_eleven_layers", "menu Resolution \"11 layers\"\nclick pictProf 900 1200\ndrag pictProf 1900 1200\n",
                 "menu Resolution \"11 layers\"\nclick pictProf 1900 1200\n"}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Compares the dumps taken before and after a single move.
TEST_F(DragEditingTest, EachMoveRedrawsTheCurveAndTheSynthesisLive)
{
    // A press, a dump, one move sideways, and a second dump.
    const auto dumps = replay("click pictProf 1300 1086\ndump surfaces\ndrag pictProf 1600 1086\ndump surfaces\n");
    EXPECT_NE(dumps[1]["model"]["ProfNode"], dumps[0]["model"]["ProfNode"]);
    EXPECT_NE(dumps[1]["model"]["SyntAge"], dumps[0]["model"]["SyntAge"]);
    EXPECT_NE(dumps[1]["surfaces"]["pictProf"], dumps[0]["surfaces"]["pictProf"]);
    EXPECT_NE(dumps[1]["surfaces"]["pictDist"], dumps[0]["surfaces"]["pictDist"]);
    // The pop-ups read off the pointer's age at the press's elevation.
    EXPECT_TRUE(dumps[1]["controls"]["lblJustAge"]["visible"]);
    EXPECT_NE(dumps[1]["captions"]["lblJustAge"], dumps[0]["captions"]["lblJustAge"]);
    // The elevation read-out stays at the press's height while the pointer moves.
    EXPECT_EQ(dumps[1]["captions"]["lblJustElev"], dumps[0]["captions"]["lblJustElev"]);
}

TEST_F(DragEditingTest, TheReadOutGoesWhenTheDragEndsAndStaysAfterAClick)
{
    // A click followed by release, then a press, a move and a release, with a dump after each
    // step.
    const auto dumps = replay("click pictProf 1300 1086\nrelease\ndump\n"
                              "click pictProf 1300 1086\ndrag pictProf 1600 1086\ndump\nrelease\ndump\n");
    // After a click without a move, the read-out stays even once the button is released.
    EXPECT_TRUE(dumps[0]["controls"]["lblJustAge"]["visible"]);
    EXPECT_TRUE(dumps[1]["controls"]["lblJustAge"]["visible"]);
    // Releasing after a move hides both read-outs.
    EXPECT_FALSE(dumps[2]["controls"]["lblJustAge"]["visible"]);
    EXPECT_FALSE(dumps[2]["controls"]["lblJustElev"]["visible"]);
    // Releasing changes nothing in the model.
    EXPECT_EQ(dumps[2]["model"], dumps[1]["model"]);
}

TEST_F(DragEditingTest, MovesWithoutALeftPressOnThatPictureChangeNothing)
{
    // Moves come before any press, after right clicks whose options dialog is cancelled, and on
    // the profile picture after a left press on the elevation picture.
    const auto dumps = replay("dump surfaces\ndrag pictElev 1000 800\n"
                              "click pictElev 1500 800 right\noptions cancel\ndrag pictElev 1000 800\n"
                              "click pictDist 1000 800 right\noptions cancel\ndrag pictElev 1000 800\n"
                              "click pictElev 1500 800\ndump surfaces\ndrag pictProf 1000 800\ndump surfaces\n");
    EXPECT_TRUE(dumps[0]["ignored"].empty());
    // The ignored list grows across the session: three moves by this dump, and the profile move
    // makes four by the next one.
    EXPECT_EQ(dumps[1]["ignored"], (std::vector<std::string>{"drag pictElev", "drag pictElev", "drag pictElev"}));
    EXPECT_EQ(dumps[2]["ignored"], (std::vector<std::string>{"drag pictElev", "drag pictElev", "drag pictElev",
                                                             "drag pictProf"}));
    // The move on the other picture left the model and the plots untouched.
    EXPECT_EQ(dumps[2]["model"], dumps[1]["model"]);
    EXPECT_EQ(dumps[2]["surfaces"], dumps[1]["surfaces"]);
}

TEST_F(DragEditingTest, AReleasedButtonEndsTheDrag)
{
    replay("click pictElev 1500 800\n");
    MainForm& form = m_session->form;
    // mouseMove reports whether the move changed the drag.
    EXPECT_TRUE(form.mouseMove("pictElev", 1600, 800));
    form.mouseUp();
    const SynthesisModel before = form.workspace.model;
    // After mouseUp the move is refused, and the node and the click x stay as they were.
    EXPECT_FALSE(form.mouseMove("pictElev", 2000, 800));
    EXPECT_EQ(form.workspace.model.ElevNode, before.ElevNode);
    EXPECT_EQ(form.workspace.model.ElevClickX, before.ElevClickX);
}

// name labels the case, and line holds the malformed drag line.
struct BadDrag {
    const char* name;
    std::string line;
};

// Lets the test framework print a case by its name.
void PrintTo(const BadDrag& c, std::ostream* os)
{
    *os << c.name;
}

class BadDragLine : public DragEditingTest, public testing::WithParamInterface<BadDrag> {};

TEST_P(BadDragLine, StopsTheReplayWithItsLine)
{
    std::string problem;
    replay("click pictElev 1500 800\n" + GetParam().line + "\n", &problem);
    EXPECT_EQ(problem.rfind("line 2: drag takes", 0), 0u) << problem;
}

// Cases with no point, one number, a word in place of a number, a drag on the histogram picture,
// and an extra word.
INSTANTIATE_TEST_SUITE_P(Lines, BadDragLine,
                         testing::Values(BadDrag{"no_point", "drag pictElev"}, BadDrag{"one_number", "drag pictElev 10"},
                                         BadDrag{"text", "drag pictElev left 10"},
                                         BadDrag{"histogram", "drag pictDist 10 10"},
                                         BadDrag{"extra_word", "drag pictProf 10 10 left"}),
                         [](const testing::TestParamInfo<BadDrag>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvara
