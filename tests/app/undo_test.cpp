// Edit ▸ Undo and Redo over node edits, drags, loads and Options, and the question about unsaved
// changes before the window closes or another scenario opens.
#include <filesystem>

#include "app/undo_history.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

TEST(UndoHistoryTest, GoesBackAndForthAndForgetsTheRedoneOnANewChange)
{
    const auto state = [](const char* young) {
        DocumentState document;
        document.workspace.axes.young = young;
        return document;
    };
    UndoHistory history;
    EXPECT_FALSE(history.undo(state("now")));
    history.record(state("1"));
    history.record(state("2"));
    // Current "3": undo gives 2, then 1; redo gives 2, then 3.
    auto back = history.undo(state("3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->workspace.axes.young, "2");
    back = history.undo(*back);
    EXPECT_EQ(back->workspace.axes.young, "1");
    EXPECT_FALSE(history.canUndo());
    auto forth = history.redo(*back);
    EXPECT_EQ(forth->workspace.axes.young, "2");
    EXPECT_EQ(history.redo(*forth)->workspace.axes.young, "3");
    EXPECT_FALSE(history.canRedo());

    ASSERT_TRUE(history.undo(state("3")));
    history.record(state("4"));
    EXPECT_FALSE(history.canRedo());

    // Only the latest kDepth steps are kept.
    for (std::size_t step = 0; step < UndoHistory::kDepth + 10; ++step)
        history.record(state("old"));
    std::size_t steps = 0;
    for (std::optional<DocumentState> current = state("now"); history.canUndo(); ++steps)
        current = history.undo(*current);
    EXPECT_EQ(steps, UndoHistory::kDepth);
}

class UndoTest : public ReplayTest {
protected:
    static nlohmann::json nodes(const nlohmann::json& dump)
    {
        return {dump["model"]["ElevNode"], dump["model"]["ProfNode"]};
    }
    static bool enabled(const nlohmann::json& dump, const char* item) { return dump["menus"][item]["enabled"]; }
};

TEST_F(UndoTest, UndoesAndRedoesClicksAndADragIsOneStep)
{
    const auto dumps = replay("start\ndump\nclick pictElev 1500 700\ndump\n"
                              "click pictProf 400 1500\ndrag pictProf 800 1500\ndrag pictProf 1200 1500\ndump\n"
                              "menu Edit Undo\ndump\nmenu Edit Undo\ndump\nmenu Edit Redo\ndump\nmenu Edit Redo\ndump\n");
    ASSERT_EQ(dumps.size(), 7u);
    EXPECT_FALSE(enabled(dumps[0], "Undo"));
    EXPECT_FALSE(enabled(dumps[0], "Redo"));
    EXPECT_TRUE(enabled(dumps[1], "Undo"));
    // The drag goes back in one step to the state after the first click, then to the start.
    EXPECT_EQ(nodes(dumps[3]), nodes(dumps[1]));
    EXPECT_EQ(dumps[3]["model"]["SyntAge"], dumps[1]["model"]["SyntAge"]);
    EXPECT_TRUE(enabled(dumps[3], "Redo"));
    EXPECT_EQ(nodes(dumps[4]), nodes(dumps[0]));
    EXPECT_FALSE(enabled(dumps[4], "Undo"));
    EXPECT_EQ(nodes(dumps[5]), nodes(dumps[1]));
    EXPECT_EQ(nodes(dumps[6]), nodes(dumps[2]));
    EXPECT_EQ(dumps[6]["model"]["SyntAge"], dumps[2]["model"]["SyntAge"]);
    EXPECT_EQ(dumps[6]["captions"]["lblSynMean"], dumps[2]["captions"]["lblSynMean"]);
    EXPECT_FALSE(enabled(dumps[6], "Redo"));
}

TEST_F(UndoTest, UndoesLoadsAndOptionsButNotWhatFailedOrChangedNothing)
{
    const std::string elevation = KELVARA_FIXTURES "/elevation/three_records.csv";
    const auto dumps = replay("start\nclick pictElev 1500 700\ndump\n"
                              "options txtMinFT=10 txtMaxFT=110 ok\ndump\n"
                              "dialog \"" + elevation + "\"\nmenu File \"Load Elevation File\"\ndump\n"
                              "dialog \"" KELVARA_FIXTURES "/elevation/missing.csv\"\nmenu File \"Load Elevation File\"\n"
                              "options txtMinFT=10 ok\n"
                              "menu Edit Undo\ndump\nmenu Edit Undo\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_NE(dumps[2]["captions"]["lblELEVfile"], dumps[1]["captions"]["lblELEVfile"]);
    // The failed load and the unchanged Options left no step: the first Undo takes back the load.
    EXPECT_EQ(dumps[3]["captions"]["lblELEVfile"], dumps[1]["captions"]["lblELEVfile"]);
    EXPECT_EQ(dumps[3]["captions"]["lblMAXelev"], dumps[1]["captions"]["lblMAXelev"]);
    EXPECT_EQ(dumps[3]["captions"]["lblFTyoung"], "10");
    EXPECT_EQ(dumps[4]["captions"]["lblFTyoung"], "100");
    EXPECT_EQ(dumps[4]["captions"]["lblFTold"], "200");
    EXPECT_EQ(dumps[4]["model"]["SyntAge"], dumps[0]["model"]["SyntAge"]);
}

// Redo shows what the step left and Undo what was there before, to the last caption: an import
// after a synthesis sets the working set to the new grain count (the "Synthetic:" column and its
// bar scale with it), and a drawn selection comes back drawn, not synthesized again.
TEST_F(UndoTest, UndoAndRedoPutBackTheWorkingSetAsTheStepLeftIt)
{
    auto dumps = replay("start\n"
                        "dialog \"" KELVARA_FIXTURES "/data/two-age-groups.csv\"\nmenu File Import \"Import Age Table (CSV)\"\n"
                        "click pictElev 1500 700\ndump\n"
                        "dialog \"" KELVARA_FIXTURES "/data/single.gra\"\nmenu File Import \"Import CL Age File\"\ndump\n"
                        "menu Edit Undo\ndump\nmenu Edit Redo\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["model"]["Nsel"], 24);
    EXPECT_EQ(dumps[1]["model"]["Nsel"], 4);
    EXPECT_EQ(dumps[1]["captions"]["lblSynN"], "4");
    for (const char* caption : {"lblSynN", "lblSynMean", "lblSynSD", "lblBARside"}) {
        EXPECT_EQ(dumps[2]["captions"][caption], dumps[0]["captions"][caption]) << caption;
        EXPECT_EQ(dumps[3]["captions"][caption], dumps[1]["captions"][caption]) << caption;
    }
    EXPECT_EQ(dumps[3]["model"]["SelAge"], dumps[1]["model"]["SelAge"]);

    dumps = replay("start\npress cmdAddNoise\nclick pictElev 1500 700\ncheck chkRandom 1\ntext txtNrandSel 30\n"
                   "press cmdSelRand\ndump\nclick pictProf 1200 1000\nmenu Edit Undo\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[1]["model"]["Nsel"], 30);
    EXPECT_EQ(dumps[1]["model"]["SelAge"], dumps[0]["model"]["SelAge"]);
    EXPECT_EQ(dumps[1]["captions"]["lblSynMean"], dumps[0]["captions"]["lblSynMean"]);
}

// Opening a scenario is one step, and undoing it puts back all that the scenario replaced: the
// boxes it sets, and the saved state the title bar compares with.
TEST_F(UndoTest, UndoingAnOpenedScenarioPutsBackEverythingItHolds)
{
    const auto dumps = replay("start\npress cmdAddNoise\nclick pictElev 1500 700\ncheck chkRandom 1\n"
                              "text txtNrandSel 10\ndump\n"
                              "dialog \"" KELVARA_FIXTURES "/scenario/two-groups.json\"\nmenu File \"Open Scenario\"\ndump\n"
                              "menu Edit Undo\ndump\nmenu Edit Redo\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    const auto box = [](const nlohmann::json& dump, const char* name) { return dump["controls"][name]["text"]; };
    EXPECT_EQ(box(dumps[1], "txtNrandSel"), "40");
    EXPECT_EQ(box(dumps[1], "txtExtrPois"), "8");
    EXPECT_FALSE(dumps[1]["unsaved_changes"]);
    for (const char* name : {"txtNrandSel", "txtExtrPois", "txtEnvRuns"}) {
        EXPECT_EQ(box(dumps[2], name), box(dumps[0], name)) << name;
        EXPECT_EQ(box(dumps[3], name), box(dumps[1], name)) << name;
    }
    EXPECT_EQ(nodes(dumps[2]), nodes(dumps[0]));
    EXPECT_EQ(dumps[2]["captions"]["lblDATfile"], dumps[0]["captions"]["lblDATfile"]);
    EXPECT_EQ(dumps[2]["unsaved_changes"], dumps[0]["unsaved_changes"]);
    EXPECT_TRUE(enabled(dumps[2], "Redo"));
    EXPECT_EQ(nodes(dumps[3]), nodes(dumps[1]));
    EXPECT_FALSE(dumps[3]["unsaved_changes"]);
    EXPECT_FALSE(enabled(dumps[3], "Redo"));
}

TEST_F(UndoTest, TheTitleBarMarksChangesSinceTheLastSave)
{
    const auto saved = m_home / "saved.json";
    const auto dumps = replay("start\ndump\nclick pictElev 1500 700\ndump\n"
                              "dialog \"" + saved.string() + "\"\nmenu File \"Save Scenario\"\ndump\n"
                              "menu Edit Undo\ndump\nmenu Edit Redo\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_FALSE(dumps[0]["unsaved_changes"]);
    EXPECT_TRUE(dumps[1]["unsaved_changes"]);
    EXPECT_FALSE(dumps[2]["unsaved_changes"]);
    EXPECT_TRUE(dumps[3]["unsaved_changes"]);
    // Back at the saved state, nothing is unsaved.
    EXPECT_FALSE(dumps[4]["unsaved_changes"]);
}

TEST_F(UndoTest, ExitAsksAboutUnsavedChangesAndFollowsTheAnswer)
{
    const char* const kQuestion = "The scenario has changed since it was last saved. Save the changes?";
    // Nothing unsaved: no question.
    auto dumps = replay("start\nmenu File Exit\n");
    EXPECT_TRUE(m_session->form.exitRequested);
    EXPECT_TRUE(m_session->host.questions.empty());

    // Cancel: the window stays, the changes with it.
    dumps = replay("start\nclick pictElev 1500 700\nanswer cancel\nmenu File Exit\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_EQ(dumps[0]["questions"].size(), 1u);
    EXPECT_EQ(dumps[0]["questions"][0]["text"], kQuestion);
    EXPECT_EQ(dumps[0]["questions"][0]["title"], "Kelvara");
    EXPECT_FALSE(m_session->form.exitRequested);
    EXPECT_TRUE(dumps[0]["unsaved_changes"]);

    // No answer queued: discard, and the window closes.
    dumps = replay("start\nclick pictElev 1500 700\nmenu File Exit\n");
    EXPECT_TRUE(m_session->form.exitRequested);
    EXPECT_EQ(m_session->host.questions.size(), 1u);

    // Save: the scenario is written first; a cancelled save dialog keeps the window open.
    const auto saved = m_home / "on-exit.json";
    dumps = replay("start\nclick pictElev 1500 700\nanswer save\ndialog cancel\nmenu File Exit\n"
                   "answer save\ndialog \"" + saved.string() + "\"\nmenu File Exit\n");
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(m_session->form.exitRequested);
    EXPECT_EQ(m_session->host.questions.size(), 2u);
}

TEST_F(UndoTest, OpeningAnotherScenarioAsksFirstAndCancelOpensNothing)
{
    const auto dumps = replay("start\nclick pictElev 1500 700\nanswer cancel\nmenu File \"Open Scenario\"\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["questions"].size(), 1u);
    EXPECT_TRUE(dumps[0]["dialogs"].empty());
    EXPECT_TRUE(dumps[0]["unsaved_changes"]);
}

TEST_F(UndoTest, AnswerTakesOnlyItsThreeWords)
{
    std::string problem;
    replay("answer maybe\n", &problem);
    EXPECT_NE(problem.find("answer takes save, discard or cancel"), std::string::npos) << problem;
}

}  // namespace
}  // namespace kelvara
