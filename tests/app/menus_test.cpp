/*
 * Replays event scripts on the main window and checks the dumped state around the file menus, help
 * and the Options dialog. The tests cover which open-file dialogs are offered, how failed loads
 * and imports leave the sample, hypsometry and captions as they were, and how Options refuses bad
 * fields but applies good ones. Most tests compare a dump taken before the events with one taken
 * after.
 */
#include <fstream>

#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

using MenusTest = ReplayTest;

// The filter the CL data file dialog must offer, written as description|patterns pairs.
const char* const kDataFilter =
    "All Files (*.*)|*.*|All Mineral Files (*.apa, *.zir, *.tit, *.min)|*.apa; *.zir; *.tit; *.min|Apatite Files "
    "(*.apa)|*.apa|Zircon Files (*.zir)|*.zir|Sphene Files (*.tit)|*.tit";

TEST_F(MenusTest, ACancelledDialogChangesNothingAndShowsNothing)
{
    // One "dialog cancel" answers every dialog the four following menu commands open, so four
    // dialog records appear and no message is shown.
    const auto dumps = replay("start\ndump\ndialog cancel\nmenu File \"Load CL Data File\"\nmenu File \"Load Elevation "
                              "File\"\nmenu File Import \"Import CL Age File\"\nmenu File Import \"Import Binomfit Data "
                              "File\"\ndump\n");
    const auto& after = dumps[1];
    EXPECT_TRUE(after["messages"].empty());
    EXPECT_EQ(after["captions"], dumps[0]["captions"]);
    // One record per dialog in the order opened: data file, elevation, CL age, Binomfit.
    ASSERT_EQ(after["dialogs"].size(), 4u);
    EXPECT_EQ(after["dialogs"][0]["filter"], kDataFilter);
    EXPECT_EQ(after["dialogs"][0]["filter_index"], 2);
    EXPECT_EQ(after["dialogs"][1]["filter"], "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv");
    EXPECT_EQ(after["dialogs"][2]["filter"], "All Files (*.*)|*.*|Grain Age Files (*.gra)|*.gra");
    EXPECT_EQ(after["dialogs"][3]["filter"], "All Files (*.*)|*.*|Yale Files (*.ftz)|*.ftz");
    for (const auto& dialog : after["dialogs"])
        EXPECT_EQ(dialog["filter_index"], 2);
    // A DataFolder of the settings file that does not exist falls back to the home folder.
    EXPECT_EQ(after["dialogs"][0]["start_folder"], m_home.string());
}

TEST_F(MenusTest, AFailedLoadKeepsThePreviousSampleAndRefreshesItsStatistics)
{
    // "empty-folder" names a folder under the fixtures, so the load must fail.
    const auto dumps = replay("start\ndump\ndialog empty-folder\nmenu File \"Load CL Data File\"\ndump\n");
    const auto& after = dumps[1];
    ASSERT_EQ(after["messages"].size(), 1u);
    EXPECT_EQ(after["messages"][0]["title"], "CORDLEAF");
    const std::string folder = std::string(KELVARA_FIXTURES) + "/app/empty-folder";
    // The text must match exactly, including the " , " after the path and the two carriage returns
    // before the reason.
    EXPECT_EQ(after["messages"][0]["text"], "Error occurred while trying to load file: " + folder
                                                + " , please retry or check the file.\r\r" + folder
                                                + ": is a folder, not a file");
    EXPECT_EQ(after["captions"]["lblDATfile"], dumps[0]["captions"]["lblDATfile"]);
    EXPECT_EQ(after["captions"]["lblDATmean"], dumps[0]["captions"]["lblDATmean"]);
    // 100 is the grain count of the sample loaded at start-up, so this shows that sample is still
    // held.
    EXPECT_EQ(after["model"]["Ngrain"], 100);
}

TEST_F(MenusTest, AFailedImportShowsTheProgramsMessageAndKeepsTheSample)
{
    const auto dumps = replay("start\ndump\ndialog missing.gra\nmenu File Import \"Import CL Age File\"\ndump\n");
    ASSERT_EQ(dumps[1]["messages"].size(), 1u);
    // This title differs from the "CORDLEAF" title of the failed CL data load, which tells the two
    // paths apart.
    EXPECT_EQ(dumps[1]["messages"][0]["title"], "Kelvara");
    EXPECT_EQ(dumps[1]["captions"]["lblDATn"], dumps[0]["captions"]["lblDATn"]);
}

TEST_F(MenusTest, LoadingASampleSetsTheWorkingSetFromItsGrainCount)
{
    const std::string share = KELVARA_BUILD_SHARE;
    const auto d = replay("start\ndialog \"" + share + "/demo-apatite.apa\"\nmenu File \"Load CL Data File\"\ndump\n").at(0);
    EXPECT_EQ(d["captions"]["lblDATfile"], share + "/demo-apatite.apa");
    const int ngrain = d["model"]["Ngrain"];
    EXPECT_EQ(d["captions"]["lblDATn"], std::to_string(ngrain));
    // Nsel is Ngrain clamped to 4..100: 3 grains give 4, 250 give 100, and 40 stay 40.
    EXPECT_EQ(d["model"]["Nsel"], std::clamp(ngrain, 4, 100));
}

TEST_F(MenusTest, AFailedElevationLoadKeepsTheHypsometryAndItsCaptions)
{
    // Writes a file with a header and a single data row; the single message below shows the load
    // refuses it.
    std::ofstream(m_home / "header.csv") << "Elevation,Frequency\n400,1\n";
    // The first click draws pictElev, so the surfaces compared afterwards hold content.
    const auto dumps = replay("start\nclick pictElev 2892 10\ndump surfaces\ndialog \"" + (m_home / "header.csv").string()
                              + "\"\nmenu File \"Load Elevation File\"\ndump surfaces\n");
    ASSERT_EQ(dumps[1]["messages"].size(), 1u);
    EXPECT_EQ(dumps[1]["messages"][0]["title"], "Kelvara");
    // The caption keeps the name of the elevation file already loaded.
    EXPECT_EQ(dumps[1]["captions"]["lblELEVfile"], "gurktal.csv");
    EXPECT_EQ(dumps[1]["captions"]["lblMAXelev"], dumps[0]["captions"]["lblMAXelev"]);
    EXPECT_EQ(dumps[1]["surfaces"]["pictElev"], dumps[0]["surfaces"]["pictElev"]);
}

TEST_F(MenusTest, HelpReplacesTheTextOfItsOneWindowAndOpensTheWebPage)
{
    // "help 1" and "help 0" each replace the text of the one help window; "help 2" opens the web
    // page instead.
    const auto dumps = replay("start\nhelp 1\ndump\nhelp 0\ndump\nhelp 2\ndump\n");
    EXPECT_TRUE(dumps[0]["help"]["visible"]);
    EXPECT_TRUE(dumps[0]["help"]["text"].get<std::string>().starts_with("Green: real hypsometry"));
    EXPECT_TRUE(dumps[1]["help"]["text"].get<std::string>().starts_with("Kelvara is a Windows program"));
    EXPECT_EQ(dumps[2]["opened_urls"], nlohmann::json::array({"https://kelvara.org/"}));
    // Opening the web page leaves the help text as "help 0" set it.
    EXPECT_EQ(dumps[2]["help"]["text"], dumps[1]["help"]["text"]);
}

TEST_F(MenusTest, OptionsRefuseABadFieldAndApplyGoodOnes)
{
    // The first OK is refused on txtMinFT; the second options line runs on the still-open dialog.
    const auto dumps = replay("start\noptions txtMinFT=abc ok\ndump\noptions txtMaxElev=2500 txtBarW=5 "
                              "chkHorizLines=0 ok\ndump surfaces\n");
    const auto& refused = dumps[0];
    EXPECT_EQ(refused["beeps"], 1);
    ASSERT_EQ(refused["messages"].size(), 1u);
    EXPECT_EQ(refused["messages"][0], (nlohmann::json{{"title", ""}, {"text", "The entered valaue is not numeric!"},
                                                      {"icon", "exclamation"}}));
    EXPECT_TRUE(refused["options"]["visible"]);
    // The refused field is cleared, and focus returns to it.
    EXPECT_EQ(refused["options"]["txtMinFT"], "");
    EXPECT_EQ(refused["focus"], "txtMinFT");
    // The minimum caption still shows the value it had before the refusal.
    EXPECT_EQ(refused["captions"]["lblFTyoung"], "100");

    // The dialog stayed open; its fields keep what the refused check left, so the minimum is
    // empty (0) when OK is pressed again.
    const auto& applied = dumps[1];
    EXPECT_FALSE(applied["options"]["visible"]);
    EXPECT_EQ(applied["captions"]["lblFTyoung"], "0");
    EXPECT_EQ(applied["captions"]["lblFTyoung2"], "0");
    EXPECT_EQ(applied["captions"]["lblMAXelev"], "2500");
    EXPECT_EQ(applied["captions"]["lblMAXelev2"], "2500");
    EXPECT_EQ(applied["captions"]["lblSynN"], "100");
    // Ticks at 0, 1000 and 2000 m (and the one past the end) on the elevation scale bar.
    EXPECT_EQ(applied["surfaces"]["pictElevHoriBar"]["operations"].size(), 4u);
    // Every drawing operation of pictElev is checked for the grey guide colour.
    for (const auto& operation : applied["surfaces"]["pictElev"]["operations"])
        EXPECT_NE(operation["color"], "#c0c0c0") << "no grey guide line once they are switched off";
}

// Ages beyond 10000 Ma are refused after the dialog's own checks; the dialog stays open.
TEST_F(MenusTest, OptionsRefuseAgesBeyondTenThousandMa)
{
    // 1e308 is numeric and passes the dialog's own check, but it falls outside the allowed age
    // range.
    const auto dumps = replay("start\nclick pictElev 2892 10\ndump\noptions txtMinFT=0 txtMaxFT=1e308 ok\ndump\n");
    const auto& refused = dumps[1];
    ASSERT_EQ(refused["messages"].size(), 1u);
    EXPECT_EQ(refused["messages"][0], (nlohmann::json{{"title", "Kelvara"},
                                                      {"text", "The ages must lie between -10000 and 10000 Ma."},
                                                      {"icon", "exclamation"}}));
    // No beep, which sets this range refusal apart from the non-numeric one that beeps once.
    EXPECT_EQ(refused["beeps"], 0);
    EXPECT_TRUE(refused["options"]["visible"]);
    EXPECT_EQ(refused["focus"], "txtMaxFT");
    // Neither captions nor model change, so nothing from the refused dialog was applied.
    EXPECT_EQ(refused["captions"], dumps[0]["captions"]);
    EXPECT_EQ(refused["model"], dumps[0]["model"]);
}

TEST_F(MenusTest, OptionsCancelChangesNothing)
{
    // Cancel throws away txtMaxFT=500 and closes the dialog.
    const auto dumps = replay("start\ndump\noptions txtMaxFT=500 cancel\ndump\n");
    EXPECT_EQ(dumps[1]["captions"], dumps[0]["captions"]);
    EXPECT_FALSE(dumps[1]["options"]["visible"]);
}

}  // namespace
}  // namespace kelvara
