/*
 * Replays sessions against the power-curve window, which is opened from the Analysis menu after
 * the first synthesis. The tests check the window's initial state, and that "calculate" fills in
 * sizes and power values equal to those computePowerCurve returns for the form's own request. They
 * compare against scenario files written by writeScenario and check the refusals of bad run
 * counts, errors and files. They also check that a closed window ignores its events and that the
 * help text is extended. writeScenario builds a MainForm directly on a RecordingHost, so its
 * scenario matches the replayed start-up state except for the shifted age axis.
 */
#include <fstream>

#include "app/power_form.h"
#include "app/scenario.h"
#include "platform/recording_host.h"
#include "platform/paths.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using PowerWindowTest = ReplayTest;

// The started session from the other replay tests, followed by opening the power window.
const std::string kOpened = "start\nclick pictElev 2892 10\nmenu Analysis \"Power Curve\"\n";

// A scenario file of the started window after its first click, with the age axis moved by
// `shift` Ma.
std::string writeScenario(const std::filesystem::path& folder, const std::string& name, int shift)
{
    // Repeats the replayed start-up outside the replay: the same program folder and the same click
    // with button 1. The age captions are then shifted from 100 and 200; a shift of 25, for
    // example, writes "125" and "225".
    Workspace workspace;
    RecordingHost host;
    MainForm form(workspace, host);
    form.startUp(programFolder());
    form.mouseDown("pictElev", 2892, 10, 1);
    Scenario scenario = scenarioOf(form);
    scenario.lblFTyoung = std::to_string(100 + shift);
    scenario.lblFTold = std::to_string(200 + shift);
    const std::string path = (folder / name).string();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << scenarioText(scenario);
    return path;
}

TEST_F(PowerWindowTest, TheMenuOpensTheWindowWithItsPlotAndCalculateDrawsTheCurve)
{
    // d[0] is taken right after the window opens, and d[1] after 200 runs have been calculated.
    const auto d = replay(kOpened + "dump surfaces\npower runs 200\npower calculate\ndump surfaces\n");
    EXPECT_TRUE(d[0]["power"]["visible"]);
    EXPECT_EQ(d[0]["power"]["against"], "measured");
    // Before any calculation the window compares against the measured sample, uses the start seed
    // and the 0.05 level, and has no sizes yet, but its plot is already drawn.
    EXPECT_EQ(d[0]["power"]["seed"], kStartSeed);
    EXPECT_EQ(d[0]["power"]["level"], 0.05);
    EXPECT_TRUE(d[0]["power"]["sizes"].empty());
    ASSERT_TRUE(d[0]["surfaces"].contains("power"));
    EXPECT_FALSE(d[0]["surfaces"]["power"]["operations"].empty());

    const auto& after = d[1];
    EXPECT_TRUE(after["messages"].empty());
    EXPECT_EQ(after["power"]["sizes"], nlohmann::json({20, 40, 60, 80, 100, 120}));
    ASSERT_EQ(after["power"]["power"].size(), 6u);
    // The form computes exactly what its request asks for.
    const auto request = m_session->form.windows.get<PowerForm>().request();
    ASSERT_TRUE(std::holds_alternative<PowerRequest>(request));
    EXPECT_EQ(std::get<PowerRequest>(request).runs, 200);
    EXPECT_EQ(std::get<PowerRequest>(request).seed, kStartSeed);
    const auto curve = computePowerCurve(std::get<PowerRequest>(request));
    EXPECT_EQ(after["power"]["power"], nlohmann::json(curve->power));
    EXPECT_NE(after["surfaces"]["power"], d[0]["surfaces"]["power"]);
    // rfind(..., 0) == 0 tests that the caption begins with the given prefix.
    EXPECT_EQ(after["power"]["lblPowerOutcome"].get<std::string>().rfind("Power of 80 % ", 0), 0u);
}

TEST_F(PowerWindowTest, TheSameScenarioIsToldApartAboutAsOftenAsTheLevel)
{
    // A shift of 0 writes a scenario identical to the replayed one, so the two samples share one
    // distribution.
    const std::string same = writeScenario(m_home, "same.json", 0);
    const auto d = replay(kOpened + "dialog \"" + same + "\"\npower scenario\npower runs 400\npower calculate\ndump\n").at(0);
    EXPECT_EQ(d["power"]["against"], same);
    EXPECT_EQ(d["power"]["lblPowerAgainst"], "Against: the scenario same.json");
    ASSERT_EQ(d["dialogs"].size(), 1u);
    EXPECT_EQ(d["dialogs"][0]["filter"], "All Files (*.*)|*.*|Scenario Files (*.json)|*.json");
    // Because identical distributions are rejected only at about the 0.05 level, every power must
    // stay below 0.12.
    for (const double power : d["power"]["power"])
        EXPECT_LT(power, 0.12);
}

TEST_F(PowerWindowTest, ADifferentScenarioIsToldApartWithEnoughGrains)
{
    // The ages 101..200 against 126..225.
    const std::string other = writeScenario(m_home, "other.json", 25);
    const auto d = replay(kOpened + "dialog \"" + other + "\"\npower scenario\npower runs 300\npower calculate\ndump\n").at(0);
    const auto& power = d["power"]["power"];
    ASSERT_EQ(power.size(), 6u);
    // At the last size the shifted ages are told apart in more than 95 % of the runs, and the
    // power at the smallest size is lower.
    EXPECT_GT(power[5].get<double>(), 0.95);
    EXPECT_LT(power[0].get<double>(), power[5].get<double>());
    EXPECT_EQ(d["power"]["lblPowerOutcome"].get<std::string>().rfind("Power of 80 % reached at N = ", 0), 0u);
}

TEST_F(PowerWindowTest, ABadScenarioFileKeepsTheChoiceAndTheMainWindow)
{
    // Bad files: unparsable text, an empty file, and a valid scenario cut in half, alongside a
    // path that does not exist.
    std::ofstream(m_home / "garbage.json") << "{ this is not a scenario";
    std::ofstream(m_home / "empty.json") << "";
    const std::string good = writeScenario(m_home, "good.json", 25);
    std::string truncated = scenarioText(Scenario{});
    std::ofstream(m_home / "truncated.json") << truncated.substr(0, truncated.size() / 2);
    std::string overflow = truncated;
    // The replaced 12 characters are exactly the text "BarWidth": followed by a space. BarWidth
    // thus gets 1e400, beyond the range of a double, and the original value moves to a key "x".
    std::ofstream(m_home / "overflow.json") << overflow.replace(overflow.find("\"BarWidth\": "), 12, "\"BarWidth\": 1e400,\"x\":");
    // The truncated file ends on its line 8.
    for (const auto& [name, reason] : {std::pair{"garbage.json", ":1: not a JSON document"},
                                       {"empty.json", ":1: not a JSON document"},
                                       {"truncated.json", ":8: not a JSON document"},
                                       {"missing.json", ": file not found"},
                                       {"overflow.json", ": a number beyond the range of the program's numbers"}}) {
        const std::string path = (m_home / name).string();
        // Loads the good scenario first and then the bad file. d[1] must equal d[0] in its power,
        // model and captions, so a failed load keeps the earlier choice. The message repeats the
        // path and separates the reason with "\r\r".
        const auto d = replay(kOpened + "dialog \"" + good + "\"\npower scenario\ndump\ndialog \"" + path
                              + "\"\npower scenario\ndump\n");
        ASSERT_EQ(d[1]["messages"].size(), 1u) << name;
        EXPECT_EQ(d[1]["messages"][0]["text"], "Error occurred while trying to load file: " + path
                                                   + " , please retry or check the file.\r\r" + path + reason);
        EXPECT_EQ(d[1]["messages"][0]["title"], "Kelvara");
        EXPECT_EQ(d[1]["power"], d[0]["power"]) << name;
        EXPECT_EQ(d[1]["model"], d[0]["model"]) << name;
        EXPECT_EQ(d[1]["captions"], d[0]["captions"]) << name;
    }
}

TEST_F(PowerWindowTest, RunsThatAreNotAWholeNumberFromOneTo100000AreRefused)
{
    // "0" lies below 1, "abc" is not a number, "1.5" is not whole, "100001" lies above 100000, and
    // the quoted text is empty. A valid 50-run curve is calculated first, and the refusal must
    // leave it as it was.
    for (const char* runs : {"0", "abc", "1.5", "100001", "\"\""}) {
        const auto d = replay(kOpened + "power runs 50\npower calculate\ndump\npower runs " + runs
                              + "\npower calculate\ndump\n");
        ASSERT_EQ(d[1]["messages"].size(), 1u) << runs;
        EXPECT_EQ(d[1]["messages"][0]["text"], "The number of runs must be a whole number from 1 to 100000.");
        EXPECT_EQ(d[1]["power"]["power"], d[0]["power"]["power"]) << runs;
    }
}

TEST_F(PowerWindowTest, AnErrorOutsideZeroToTwoHundredPercentIsRefused)
{
    // The error limit from the main window also guards the power calculation, so no curve is
    // computed.
    const auto d = replay(kOpened + "check chkAddErr 1\ntext txtExtrPois 1e308\npower runs 50\npower calculate\ndump\n")
                       .at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0]["text"], "The error must be from 0 to 200 %.");
    EXPECT_TRUE(d["power"]["power"].empty());
}

TEST_F(PowerWindowTest, NothingToCompareBeforeTheFirstSynthesis)
{
    // No click follows the start, so no synthetic distribution exists yet.
    const auto d = replay("start\nmenu Analysis \"Power Curve\"\npower calculate\ndump\n").at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0]["text"], "There is no synthetic age distribution yet: click on a plot to start.");
    EXPECT_TRUE(d["power"]["power"].empty());
}

TEST_F(PowerWindowTest, TheClosedWindowIgnoresItsEvents)
{
    // "calculate" before the window opens and "runs" after it closes are both ignored, and the run
    // count keeps its "1000".
    const auto d = replay("start\npower calculate\nmenu Analysis \"Power Curve\"\npower close\npower runs 5\ndump\n").at(0);
    EXPECT_FALSE(d["power"]["visible"]);
    EXPECT_EQ(d["ignored"], nlohmann::json({"power calculate", "power runs"}));
    EXPECT_EQ(d["power"]["runs"], "1000");
}

TEST_F(PowerWindowTest, AMalformedPowerLineStopsTheReplay)
{
    std::string problem;
    replay("start\npower\n", &problem);
    EXPECT_EQ(problem, "line 2: power takes measured|scenario|calculate|close or runs K");
}

TEST_F(PowerWindowTest, HelpDocumentsTheSimulationModelsAndKeepsTheOtherTexts)
{
    // The text of help page 1 keeps its usual opening, while the "Simulation Models" page contains
    // each listed phrase and is shown.
    const auto d = replay("start\nhelp 1\ndump\nmenu Help \"Simulation Models\"\ndump\n");
    const std::string text = d[1]["help"]["text"];
    for (const char* part : {"Track-count simulation", "expected Ns = 367.226", "Int(u x 100) + 1",
                             "Power curve", "Kolmogorov-Smirnov", "Envelope", "light magenta"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_TRUE(d[1]["help"]["visible"]);
    EXPECT_TRUE(d[0]["help"]["text"].get<std::string>().starts_with("Green: real hypsometry"));
}

}  // namespace
}  // namespace kelvara
