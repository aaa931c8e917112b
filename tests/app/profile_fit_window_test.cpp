// Analysis ▸ "Fit Profile to Data File" in the window: the dialog's checks, the fitted profile as
// the model's with its posterior on the profile plot, one undo step, the report, the draws as
// CSV, and the fit kept with the scenario.
#include <filesystem>
#include <fstream>

#include "app/fit_json.h"
#include "app/fit_result_form.h"
#include "app/fit_report.h"
#include "app/scenario.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

// Names the fixture sample for the file dialog, then picks the menu item that loads it; the fit
// needs a loaded measured sample, since without one it is refused with "Load a data file first".
const std::string kLoadSample = "dialog \"" KELVARA_FIXTURES "/data/grains-300.zir\"\nmenu File \"Load CL Data File\"\n";
// Short chains keep the tests quick; the fit's statistics are tested where it is made.
const std::string kQuickFit = "fit steps=300 chains=2 seed=7 ok\n";

// Runs replay scripts through ReplayTest and reads the JSON dumps they return; fit() and
// linesInColour() come from that base.
class ProfileFitWindowTest : public ReplayTest {
protected:
    // The x of the profile's nodes in use, bottom to top, in percent of the plot width.
    static std::vector<double> profilePercent(const nlohmann::json& dump)
    {
        std::vector<double> percent;
        // Seven-layer slots, in the same bottom-to-top order as bestAges, which the test checks by
        // size before comparing. The x is turned into a share of the plot width: a node at half
        // the width reads 50.
        for (const int slot : nodesInUse(true))
            percent.push_back(dump["model"]["ProfNode"][0][slot].get<double>() / layout::pictProf.width * 100);
        return percent;
    }
};

TEST_F(ProfileFitWindowTest, TheBestFitBecomesTheProfileAsOneUndoStepAndTheReportOpens)
{
    // Four dumps: 0 before the fit, 1 after it, 2 after Undo, 3 after Redo. The click on pictElev
    // before the first dump is part of the setup every fit test shares.
    const auto dumps = replay("start\n" + kLoadSample + "click pictElev 1500 700\ndump\n" + kQuickFit + "dump\n"
                              "menu Edit Undo\ndump\nmenu Edit Redo\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    const ProfileFit& fitted = fit();
    const auto percent = profilePercent(dumps[1]);
    ASSERT_EQ(percent.size(), fitted.bestAges.size());
    // The axis captions are text, so they are read back as numbers and must equal the fitted axis
    // exactly.
    const double young = std::stod(dumps[1]["captions"]["lblFTyoung"].get<std::string>());
    const double old = std::stod(dumps[1]["captions"]["lblFTold"].get<std::string>());
    EXPECT_EQ(young, fitted.axis.young);
    EXPECT_EQ(old, fitted.axis.old);
    // Each node's x must be its best age placed on the axis: with young 0 and old 200, an age of
    // 50 gives (50 - 0) / 200 * 100 = 25 percent.
    for (std::size_t node = 0; node < percent.size(); ++node)
        // The remembered click keeps its node's x as a float.
        EXPECT_NEAR(percent[node], (fitted.bestAges[node] - young) / (old - young) * 100, 1e-5) << node;
    // The synthetic ages are recomputed from the new profile, so they differ from those before the
    // fit.
    EXPECT_NE(dumps[1]["model"]["SyntAge"], dumps[0]["model"]["SyntAge"]);
    EXPECT_TRUE(dumps[1]["fit"]["visible"]);
    EXPECT_TRUE(dumps[1]["menus"]["Undo"]["enabled"]);
    EXPECT_TRUE(dumps[1]["messages"].empty()) << dumps[1]["messages"].dump();

    // Undo takes back the profile, the axis and the fit together; Redo brings them back.
    EXPECT_EQ(dumps[2]["model"]["ProfNode"], dumps[0]["model"]["ProfNode"]);
    EXPECT_EQ(dumps[2]["captions"]["lblFTold"], dumps[0]["captions"]["lblFTold"]);
    EXPECT_EQ(dumps[2]["model"]["SyntAge"], dumps[0]["model"]["SyntAge"]);
    // After Undo the report holds a single line; Redo must give back exactly the lines shown after
    // the fit.
    EXPECT_EQ(dumps[2]["fit"]["lines"].size(), 1u);
    EXPECT_EQ(dumps[3]["model"]["ProfNode"], dumps[1]["model"]["ProfNode"]);
    EXPECT_EQ(dumps[3]["fit"]["lines"], dumps[1]["fit"]["lines"]);
}

TEST_F(ProfileFitWindowTest, TheProfilePlotShowsTheBandAndBundleOnlyWithAFit)
{
    // Three surface dumps: before the fit, after it, and after a click on the profile plot that
    // moves a node.
    const auto dumps = replay("start\n" + kLoadSample + "click pictElev 1500 700\ndump surfaces\n" + kQuickFit
                              + "dump surfaces\nclick pictProf 400 1500\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 3u);
    const auto surface = [&](std::size_t dump) { return dumps[dump]["surfaces"]["pictProf"]; };
    // The fit's own colours, as the dump writes colours.
    const std::string band = "#14288c";
    const std::string bundle = "#becdeb";
    // With no fit, nothing is drawn in the band colour.
    EXPECT_EQ(linesInColour(surface(0), band), 0u);
    const std::size_t nodes = nodesInUse(true).size();
    // A bar and two end marks per node; up to 50 curves of nodes - 1 segments.
    EXPECT_EQ(linesInColour(surface(1), band), 3 * nodes);
    EXPECT_GE(linesInColour(surface(1), bundle), 10 * (nodes - 1));
    // A node edited after the fit keeps the posterior behind the edited curve.
    EXPECT_EQ(linesInColour(surface(2), band), 3 * nodes);
}

TEST_F(ProfileFitWindowTest, CancelAndRefusedFieldsChangeNothing)
{
    // One initial dump, then six attempts, each stopped by a different rule: cancel, a free field
    // other than profile, a fractional step count, one chain, a negative seed, and every one of
    // the seven nodes locked. Cancel shows no message, so five messages are expected.
    const auto dumps = replay("start\n" + kLoadSample + "click pictElev 1500 700\ndump\n"
                              "fit steps=200 cancel\ndump\n"
                              "fit free=elevation ok\ndump\n"
                              "fit free=profile steps=12.5 ok\ndump\n"
                              "fit steps=200 chains=1 ok\ndump\n"
                              "fit chains=2 seed=-1 ok\ndump\n"
                              "fit seed=1 lock=1,2,3,4,5,6,7 ok\ndump\n");
    ASSERT_EQ(dumps.size(), 7u);
    const char* const expected[] = {
        "Only the profile can be fitted: a detrital sample fixes only the age at each share of the sediment",
        "Steps per chain must be a whole number from 100 to 1000000.",
        "Chains must be a whole number from 2 to 64.",
        "The seed must be a whole number from 0 to 9007199254740992.",
        "Every node is locked: leave at least one free."};
    // No attempt may touch the model, leave an undo step behind, or show a fit.
    for (std::size_t step = 1; step < dumps.size(); ++step) {
        EXPECT_EQ(dumps[step]["model"], dumps[0]["model"]) << step;
        EXPECT_FALSE(dumps[step]["menus"]["Redo"]["enabled"]) << step;
        EXPECT_EQ(dumps[step]["fit"]["visible"], false) << step;
    }
    // Cancel closes the dialog, unlike a refused OK.
    EXPECT_FALSE(dumps[1]["fit_dialog"]["visible"]);
    // Each dump holds the messages since the one before.
    nlohmann::json messages = nlohmann::json::array();
    for (const auto& dump : dumps)
        for (const auto& message : dump["messages"])
            messages.push_back(message);
    ASSERT_EQ(messages.size(), std::size(expected)) << messages.dump();
    for (std::size_t k = 0; k < std::size(expected); ++k)
        EXPECT_EQ(messages[k]["text"].get<std::string>().rfind(expected[k], 0), 0u) << messages[k]["text"];
    // A refused OK leaves the dialog open with the fields as typed.
    EXPECT_TRUE(dumps.back()["fit_dialog"]["visible"]);
    // Dump 3 follows the steps=12.5 refusal; the field keeps the typed text rather than a rounded
    // number.
    EXPECT_EQ(dumps[3]["fit_dialog"]["steps"], "12.5");
}

// The limits of count_limits.h: steps and chains each within theirs can still make too long a run
// on a large sample; the dialog refuses it and stays open.
TEST_F(ProfileFitWindowTest, ARunLongerThanTheLimitsIsRefused)
{
    // Steps 1000000 and chains 4 each pass their own limits, but 1000000 x 4 x 300 grains = 1.2e9,
    // over the 1e9 cap.
    const auto dumps = replay("start\n" + kLoadSample + "click pictElev 1500 700\ndump\n"
                              "fit steps=1000000 chains=4 ok\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[1]["messages"].size(), 1u);
    EXPECT_EQ(dumps[1]["messages"][0]["text"],
              "The fit is too long for this sample: steps times chains times grains must be at most 1000000000, not "
              "1000000 x 4 x 300. Give fewer steps or chains.");
    EXPECT_EQ(dumps[1]["messages"][0]["title"], "Fit Profile to Data File");
    EXPECT_EQ(dumps[1]["model"], dumps[0]["model"]);
    EXPECT_TRUE(dumps[1]["fit_dialog"]["visible"]);
    // The refusal stores no fit.
    EXPECT_EQ(m_session->form.workspace.profileFit(), nullptr);
}

TEST_F(ProfileFitWindowTest, ASampleThatCannotInformAFitIsRefusedWithItsReason)
{
    // Three measured ages only, too few for the fit to be refused for lack of data alone.
    std::ofstream(m_home / "few.csv") << "age,1s\n10,1\n12,1\n14,1\n";
    // A program folder without the demo sample: nothing is loaded at start.
    const auto dumps = replay("start empty-folder\ndump\nfit ok\ndump\n"
                              "dialog \"" + (m_home / "few.csv").string()
                              + "\"\nmenu File Import \"Import Age Table (CSV)\"\nclick pictElev 1500 700\ndump\n"
                              "fit ok\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    ASSERT_EQ(dumps[1]["messages"].size(), 1u);
    EXPECT_EQ(dumps[1]["messages"][0]["text"], "Load a data file first: the profile is fitted to a measured sample.");
    const auto& messages = dumps[3]["messages"];
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = messages[0]["text"];
    EXPECT_EQ(text.rfind("The profile cannot be fitted: ", 0), 0u) << text;
    // Only checks that the reason quotes the number 10.
    EXPECT_NE(text.find("10"), std::string::npos) << text;
    // Unlike the too-long run, this refusal closes the dialog; the model is still untouched.
    EXPECT_EQ(dumps[3]["model"], dumps[2]["model"]);
    EXPECT_FALSE(dumps[3]["fit_dialog"]["visible"]);
}

TEST_F(ProfileFitWindowTest, TheScenarioKeepsTheFitAndOlderScenariosOpenWithout)
{
    const auto saved = m_home / "fitted.json";
    replay("start\n" + kLoadSample + "click pictElev 1500 700\n" + kQuickFit + "dialog \"" + saved.string()
           + "\"\nmenu File \"Save Scenario\"\n");
    // A copy, so the values stay at hand for comparison after the next replay.
    const ProfileFit before = fit();
    ASSERT_GT(before.draws.count(), kKeptFitDraws);

    const auto dumps = replay("start\ndialog \"" + saved.string() + "\"\nmenu File \"Open Scenario\"\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["messages"].empty()) << dumps[0]["messages"].dump();
    // Opening a saved scenario does not count as an unsaved change.
    EXPECT_FALSE(dumps[0]["unsaved_changes"]);
    const ProfileFit& reopened = fit();
    EXPECT_EQ(reopened.bestAges, before.bestAges);
    EXPECT_EQ(reopened.ageBands, before.ageBands);
    EXPECT_EQ(reopened.check.p, before.check.p);
    EXPECT_EQ(reopened.notices, before.notices);
    EXPECT_LE(reopened.draws.count(), kKeptFitDraws);
    EXPECT_EQ(reopened.draws.count(), static_cast<std::size_t>(reopened.draws.chains * reopened.draws.steps));
    EXPECT_EQ(linesInColour(dumps[0]["surfaces"]["pictProf"], "#14288c"), 3 * nodesInUse(true).size());

    // The same file without the fit's key is a scenario from before fits: it opens without one.
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fit's key must be the last one in the written file: everything from the comma before it
    // is cut, and the object is closed again.
    const auto start = text.find(",\n  \"profile_fit\"");
    ASSERT_NE(start, std::string::npos);
    std::ofstream(m_home / "older.json") << text.substr(0, start) + "\n}\n";
    const auto older = replay("start\ndialog \"" + (m_home / "older.json").string()
                              + "\"\nmenu File \"Open Scenario\"\ndump\n");
    EXPECT_TRUE(older[0]["messages"].empty()) << older[0]["messages"].dump();
    EXPECT_EQ(m_session->form.workspace.profileFit(), nullptr);
}

// A kept fit whose values are out of range (edited by hand, say) is left out with a notice; the
// rest of the scenario opens.
TEST_F(ProfileFitWindowTest, AKeptFitOutOfRangeIsLeftOutWithANotice)
{
    const auto saved = m_home / "fitted.json";
    replay("start\n" + kLoadSample + "click pictElev 1500 700\n" + kQuickFit + "dialog \"" + saved.string()
           + "\"\nmenu File \"Save Scenario\"\n");
    std::ifstream in(saved);
    // Keeps the file's key order, so each edited copy differs from the saved one only in the key
    // it breaks.
    const auto good = nlohmann::ordered_json::parse(in);
    const std::size_t nodes = nodesInUse(true).size();
    struct Case {
        const char* key;
        nlohmann::ordered_json value;
        const char* reason;
    };
    const Case cases[] = {
        {"best_ages", std::vector<double>(nodes, 1e308), "its node ages must lie between -10000 and 10000 Ma"},
        {"axis", {-1e300, 1e300}, "its age axis must lie between -10000 and 10000 Ma"},
        {"age_bands", std::vector<std::vector<double>>(nodes, {100, 50, 200}),
         "an interval's low end, median and high end are out of order"},
        {"sigma_band", {0.1, 0.3, 0.2}, "an interval's low end, median and high end are out of order"},
        {"best_sigma", 1e308, "its dispersion must lie between 0 and 1.5"},
    };
    for (const Case& edit : cases) {
        // Each case starts from the good file, so exactly one field of the fit is out of range.
        auto broken = good;
        broken["profile_fit"][edit.key] = edit.value;
        std::ofstream(m_home / "edited.json") << broken.dump(2);
        const auto dumps = replay("start\ndialog \"" + (m_home / "edited.json").string()
                                  + "\"\nmenu File \"Open Scenario\"\ndump\n");
        ASSERT_EQ(dumps[0]["messages"].size(), 1u) << edit.key;
        EXPECT_EQ(dumps[0]["messages"][0]["text"], std::string("The scenario's kept fit was left out: ") + edit.reason
                                                       + ". The scenario opened without it.");
        EXPECT_EQ(m_session->form.workspace.profileFit(), nullptr) << edit.key;
        // The axis caption comes from the scenario's own lblFTold, not from the dropped fit.
        EXPECT_EQ(dumps[0]["captions"]["lblFTold"], good["lblFTold"]) << edit.key;
        EXPECT_FALSE(dumps[0]["fit"]["visible"]) << edit.key;
    }
}

TEST_F(ProfileFitWindowTest, ABrokenKeptFitRefusesTheScenarioWithItsKey)
{
    // A minimal scenario, checked to parse first so that any refusal below comes from the inserted
    // key alone.
    Scenario scenario;
    scenario.lblFTyoung = "0";
    scenario.lblFTold = "200";
    scenario.BarWidth = 10;
    const std::string good = scenarioText(scenario);
    ASSERT_TRUE(parseScenario(good, "good.json").ok());
    struct Case {
        const char* fit;
        const char* reason;
    };
    const Case cases[] = {
        {"[]", "profile_fit must be an object"},
        {"{\"axis\": [0]}", "profile_fit.axis must be a list of 2 numbers"},
    };
    for (const auto& [json, reason] : cases) {
        std::string text = good;
        // Inserts the key before the last closing brace. A wrong shape refuses the whole scenario,
        // where out-of-range values only drop the fit.
        text.insert(text.rfind('}'), ",\"profile_fit\": " + std::string(json) + "\n");
        const auto parsed = parseScenario(text, "broken.json");
        ASSERT_FALSE(parsed.ok()) << json;
        EXPECT_EQ(parsed.error().reason, reason);
    }
}

TEST_F(ProfileFitWindowTest, TheDrawsExportFromTheReportWindow)
{
    const auto csv = m_home / "draws.csv";
    replay("start\n" + kLoadSample + "click pictElev 1500 700\n" + kQuickFit);
    auto& window = dynamic_cast<FitResultForm&>(*m_session->form.windows.find("fit"));
    // The answer is queued before exportDraws asks for a path, so the save dialog takes it.
    m_session->host.queueDialogAnswer(csv.string());
    window.exportDraws();
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    // One column per node of the seven-layer profile, between the draw's position and its
    // dispersion and likelihood.
    EXPECT_EQ(header, "chain,step,age_1,age_2,age_3,age_4,age_5,age_6,age_7,dispersion,log_likelihood");
    std::size_t rows = 0;
    for (std::string line; std::getline(in, line);)
        ++rows;
    // One row per draw.
    EXPECT_EQ(rows, fit().draws.count());
}

// The report's flags, on a fit made up to hold each case.
TEST(FitReportTest, FlagsLockedUnconstrainedAndBoundedNodes)
{
    ProfileFit fit;
    fit.axis = AgeAxis{0, 200};
    fit.bestAges = {10, 20, 30, 40, 50, 60, 70};
    // Node 0's low end 0.5 lies near the young limit 0, node 1's interval is a single point, and
    // node 6's high end 199.5 lies near the old limit 200; unconstrained marks node 3.
    fit.ageBands = {{0.5, 2, 8}, {20, 20, 20}, {25, 30, 35}, {30, 40, 55}, {45, 50, 55}, {55, 60, 65}, {60, 150, 199.5}};
    fit.unconstrained = {3};
    // The low p value, the large rhat and the small ess are chosen so the report shows the lines
    // checked below.
    fit.check = PredictiveCheck{0.01, 200};
    fit.rhatMax = 1.2;
    fit.essMin = 40;
    // With 3000 given, node 1's elevation is 300 and node 6's is 3000.
    const FitReport report = fitReport(fit, true, 3000);
    const NodeFlag expected[] = {NodeFlag::AtYoungLimit, NodeFlag::Locked, NodeFlag::None, NodeFlag::Unconstrained,
                                 NodeFlag::None, NodeFlag::None, NodeFlag::AtOldLimit};
    ASSERT_EQ(report.nodes.size(), std::size(expected));
    for (std::size_t node = 0; node < report.nodes.size(); ++node)
        EXPECT_EQ(report.nodes[node].flag, expected[node]) << node;
    EXPECT_EQ(report.nodes[1].elevation, 300);
    EXPECT_EQ(report.nodes[6].elevation, 3000);
    const auto has = [&](const std::string& words) {
        return std::any_of(report.lines.begin(), report.lines.end(),
                           [&](const std::string& line) { return line.find(words) != std::string::npos; });
    };
    EXPECT_TRUE(has("not consistent with the fit"));
    EXPECT_TRUE(has("run longer chains"));
    EXPECT_TRUE(has("unconstrained"));
}

}  // namespace
}  // namespace kelvara
