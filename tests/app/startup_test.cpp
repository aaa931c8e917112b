/*
 * Exercises application start-up through replayed command scripts. The replay fixture runs each
 * script and returns one JSON snapshot per `dump` command. Each snapshot holds captions, control
 * states, menus, message boxes and model fields. The tests check the state after a default start,
 * a start whose data file does not exist, and a start in a program folder that has none of its
 * files.
 */
#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

using StartupTest = ReplayTest;

// A bare `start` loads the demo sample but runs no synthesis, so every synthetic-statistics label
// stays empty.
TEST_F(StartupTest, StartsWithTheDemoDataAndNoSynthesis)
{
    const auto dumps = replay("start\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    const auto& d = dumps[0];
    EXPECT_EQ(d["window_caption"], "Kelvara -- version 1.A");
    EXPECT_EQ(d["window_height"], 6940);
    EXPECT_EQ(d["captions"]["lblFTyoung"], "100");
    EXPECT_EQ(d["captions"]["lblFTold"], "200");
    EXPECT_EQ(d["captions"]["lblFTyoung2"], "100");
    EXPECT_EQ(d["captions"]["lblFTold2"], "200");
    EXPECT_EQ(d["captions"]["lblELEVfile"], "gurktal.csv");
    // The two maximum-elevation labels must always show the same text, whatever that text is.
    EXPECT_EQ(d["captions"]["lblMAXelev"], d["captions"]["lblMAXelev2"]);
    EXPECT_EQ(d["captions"]["lblClickHere"], "Click here to start");
    EXPECT_TRUE(d["controls"]["lblClickHere"]["visible"]);
    EXPECT_FALSE(d["controls"]["lblJustAge"]["visible"]);
    for (const char* label : {"lblSynN", "lblSynMean", "lblSynSD", "lblSynSkew", "lblSynKurt"})
        EXPECT_EQ(d["captions"][label], "") << label;
    // The demo sample stands in for ~/cl-data/pop-207.zir, silently.
    EXPECT_TRUE(d["messages"].empty());
    EXPECT_TRUE(d["captions"]["lblDATfile"].get<std::string>().ends_with("/pop-207.zir"));
    EXPECT_EQ(d["captions"]["lblDATn"], "100");
    EXPECT_NE(d["captions"]["lblDATmean"], "");
    // Nsel matches the 100 grains shown in lblDATn.
    EXPECT_EQ(d["model"]["Nsel"], 100);
    // A first synthetic age of 0.0 is how this test checks that no synthesis has run yet.
    EXPECT_EQ(d["model"]["SyntAge"][0], 0.0);
    EXPECT_TRUE(d["menus"]["7 layers"]["checked"]);
    EXPECT_FALSE(d["menus"]["11 layers"]["checked"]);
    EXPECT_FALSE(d["controls"]["chkRandom"]["enabled"]);
    EXPECT_FALSE(d["controls"]["Command2"]["enabled"]);
    EXPECT_EQ(d["controls"]["txtNrandSel"]["text"], "20");
    EXPECT_EQ(d["controls"]["txtExtrPois"]["text"], "5");
}

TEST_F(StartupTest, AMissingDataFileShowsTheLoadersMessageAndStartUpCompletes)
{
    // The program folder is quoted so the path may contain spaces. The message below shows that
    // the relative data path resolves under the fixtures' app folder.
    const auto dumps = replay("start \"" + std::string(KELVARA_BUILD_SHARE) + "\" missing/pop-207.zir\ndump\n");
    const auto& d = dumps.at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    const std::string path = std::string(KELVARA_FIXTURES) + "/app/missing/pop-207.zir";
    EXPECT_EQ(d["messages"][0]["title"], "CORDLEAF");
    EXPECT_EQ(d["messages"][0]["icon"], "exclamation");
    // The text is the loader's own prefix, then two carriage returns, then the underlying error
    // for the path.
    EXPECT_EQ(d["messages"][0]["text"], "Error occurred while trying to load file: " + path
                                            + " , please retry or check the file.\r\r" + path + ": file not found");
    // Start-up still completes: no sample is shown, but Nsel keeps its default and the elevation
    // file still loads from the share folder.
    EXPECT_EQ(d["captions"]["lblDATn"], "");
    EXPECT_EQ(d["model"]["Nsel"], 100);
    EXPECT_EQ(d["captions"]["lblELEVfile"], "gurktal.csv");
}

TEST_F(StartupTest, AProgramFolderWithoutFilesReportsEachMissingFile)
{
    // The messages come in load order: the elevation file, the settings file, then the data file.
    // Only the data file's message carries the CORDLEAF title.
    const auto dumps = replay("start empty-folder\ndump\n");
    const auto& messages = dumps.at(0)["messages"];
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]["title"], "Kelvara");  // gurktal.csv
    EXPECT_NE(messages[0]["text"].get<std::string>().find("gurktal.csv"), std::string::npos);
    EXPECT_EQ(messages[1]["title"], "Kelvara");  // cl-base.set
    EXPECT_NE(messages[1]["text"].get<std::string>().find("cl-base.set"), std::string::npos);
    EXPECT_EQ(messages[2]["title"], "CORDLEAF");  // ~/cl-data/pop-207.zir
    EXPECT_NE(messages[2]["text"].get<std::string>().find("/cl-data/pop-207.zir"), std::string::npos);
}

}  // namespace
}  // namespace kelvara
