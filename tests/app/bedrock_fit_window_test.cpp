// The window's fit with a catchment's bedrock ages: they join the sample, the elevation curve can
// move with its posterior drawn on the elevation plot, refusals say what is missing, and the
// scenario keeps the moved curve's intervals.
#include <filesystem>
#include <fstream>

#include "app/fit_report.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "platform/paths.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

// The dialog line comes before the menu line that opens the file dialog, so the path is ready when
// the load asks for it; KELVARA_FIXTURES must expand to a string literal for the three literals to
// join into one.
const std::string kLoadSample = "dialog \"" KELVARA_FIXTURES "/data/grains-300.zir\"\nmenu File \"Load CL Data File\"\n";
// Loads the demo catchment with its outline and bedrock ages, then makes its curve the model's, so
// every test that uses this starts from the catchment's elevation curve rather than the start-up
// one.
const std::string kLoadCatchment = "catchment dem=\"" + joinPath(programFolder(), "demo-catchment-dem.tif")
    + "\" area=outline outline=\"" + joinPath(programFolder(), "demo-catchment-outline.geojson") + "\" bedrock=\""
    + joinPath(programFolder(), "demo-catchment-bedrock.csv") + "\" ok\nmenu Catchment \"Use as Model Curve\"\n";
// The demo bedrock file's sample count; the saved scenario below is searched for this same 14 as
// text.
constexpr std::size_t kDemoBedrockSamples = 14;
// The fit's band colour as the dump writes colours.
const std::string kBandColour = "#14288c";

class BedrockFitWindowTest : public ReplayTest {
protected:
    // Counts, through linesInColour, the lines a dumped surface draws in the band colour: zero
    // before any fit, three per node once a moved curve's intervals are drawn.
    static std::size_t bandLines(const nlohmann::json& surface) { return linesInColour(surface, kBandColour); }
};

TEST_F(BedrockFitWindowTest, BothCurvesMoveWithTheirIntervalsAsOneUndoStep)
{
    // Two dumps: the first after the catchment is in use and before the fit, the second after a
    // fit that may move both curves.
    auto dumps = replay("start\n" + kLoadSample + kLoadCatchment + "dump surfaces\n"
                        "fit free=both steps=300 chains=2 seed=7 ok\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 2u);
    // Any message here means the load or the fit was refused, and the checks below would then read
    // a fit that was never made.
    ASSERT_TRUE(messages(dumps).empty()) << messages(dumps).dump();
    const ProfileFit fitted = fit();
    ASSERT_TRUE(fitted.movedElevation());
    EXPECT_EQ(fitted.bedrockSamples, kDemoBedrockSamples);
    EXPECT_LT(fitted.bedrockLogLikelihood, 0);

    // One slot per node of the set in use, and the fit holds one best elevation per slot, which
    // the size check ties together before indexing.
    const auto slots = nodesInUse(true);
    ASSERT_EQ(fitted.bestElevation.size(), slots.size());
    // The best elevation is a percent of the axis and the model keeps a pixel x: percent / 100 ×
    // plot width, e.g. 40 % on a width of 3000 gives x 1200.
    for (std::size_t node = 0; node < slots.size(); ++node)
        // The remembered click keeps its node's x as a float.
        EXPECT_NEAR(dumps[1]["model"]["ElevNode"][0][slots[node]].get<double>(),
                    fitted.bestElevation[node] / 100 * layout::pictElev.width, 1e-2) << node;
    EXPECT_NE(dumps[1]["model"]["ElevNode"], dumps[0]["model"]["ElevNode"]);
    // A bar and two end marks per node on both plots.
    EXPECT_EQ(bandLines(dumps[0]["surfaces"]["pictElev"]), 0u);
    // Three band lines per slot on each plot, e.g. 21 for seven slots; the first dump, before the
    // fit, has none.
    EXPECT_EQ(bandLines(dumps[1]["surfaces"]["pictElev"]), 3 * slots.size());
    EXPECT_EQ(bandLines(dumps[1]["surfaces"]["pictProf"]), 3 * slots.size());

    // The report's lines as one JSON text, so each find searches every line at once.
    const std::string report = dumps[1]["fit"]["lines"].dump();
    EXPECT_NE(report.find("Elevation curve:"), std::string::npos) << report;
    EXPECT_NE(report.find("Bedrock ages: 14 samples joined the fit"), std::string::npos) << report;

    // Undo takes back both curves and the fit together.
    dumps.push_back(continueReplay("menu Edit Undo\ndump\n").at(0));
    EXPECT_EQ(dumps[2]["model"]["ElevNode"], dumps[0]["model"]["ElevNode"]);
    EXPECT_EQ(dumps[2]["model"]["ProfNode"], dumps[0]["model"]["ProfNode"]);
    // The undo also drops the kept fit, not only the node positions.
    EXPECT_EQ(m_session->form.workspace.profileFit(), nullptr);
}

TEST_F(BedrockFitWindowTest, TheBedrockAgesJoinAProfileFitAndLeaveTheElevationCurveAsDrawn)
{
    // No free= field, so the fit runs with its default; the checks below require that the
    // elevation curve stays where the catchment put it.
    const auto dumps = replay("start\n" + kLoadSample + kLoadCatchment + "dump\n"
                              "fit steps=300 chains=2 seed=7 ok\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_TRUE(messages(dumps).empty()) << messages(dumps).dump();
    EXPECT_EQ(fit().bedrockSamples, kDemoBedrockSamples);
    // A profile-only fit still counts the bedrock samples but reports no moved elevation curve and
    // draws no bands on the elevation plot.
    EXPECT_FALSE(fit().movedElevation());
    EXPECT_EQ(dumps[1]["model"]["ElevNode"], dumps[0]["model"]["ElevNode"]);
    EXPECT_EQ(bandLines(dumps[1]["surfaces"]["pictElev"]), 0u);
}

TEST_F(BedrockFitWindowTest, WhatTheFitCannotTakeIsRefusedAndChangesNothing)
{
    // One refused fit: whether the catchment is loaded first, the fields given to the fit command,
    // and the text the single message must start with.
    struct Case {
        const char* name;
        bool catchment;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"no catchment", false, "free=both",
         "Only the profile can be fitted: a detrital sample fixes only the age at each share of the sediment"},
        {"bedrock left out", true, "free=elevation bedrock=no",
         "Only the profile can be fitted: a detrital sample fixes only the age at each share of the sediment"},
        {"every elevation node locked", true, "free=elevation bedrock=yes elock=1,2,3,4,5,6,7",
         "Every node is locked: leave at least one free."},
        {"unknown curve", true, "free=sideways", "Choose what to fit: profile, elevation or both."},
    };
    // The last sentence of the "only the profile" message: index 0 when no catchment is loaded,
    // index 1 when one is loaded but bedrock=no keeps its ages out.
    const char* const endings[] = {"Load a catchment with bedrock ages first (Catchment menu).",
                                   "Let the catchment's bedrock ages join the fit."};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto dumps = replay("start\n" + kLoadSample + (test.catchment ? kLoadCatchment : std::string()) + "dump\n"
                                  + "fit " + test.fields + " steps=300 chains=2 ok\ndump\n");
        ASSERT_EQ(dumps.size(), 2u);
        // A refusal leaves the model exactly as dumped before the fit command and keeps no fit.
        EXPECT_EQ(dumps[1]["model"], dumps[0]["model"]);
        EXPECT_EQ(m_session->form.workspace.profileFit(), nullptr);
        ASSERT_EQ(dumps[1]["messages"].size(), 1u) << dumps[1]["messages"].dump();
        const std::string text = dumps[1]["messages"][0]["text"];
        // rfind at position 0 matches only at the start, so this checks that the message begins
        // with the expected text.
        EXPECT_EQ(text.rfind(test.message, 0), 0u) << text;
        if (std::string(test.name) == "no catchment" || std::string(test.name) == "bedrock left out") {
            const std::string ending = endings[test.catchment ? 1 : 0];
            // std::min keeps substr in range when the text is shorter than the ending; the whole
            // text then fails the comparison instead of throwing.
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), ending.size())), ending);
        }
        // The fit dialog stays open after a refusal, so the user can change the fields.
        EXPECT_TRUE(dumps[1]["fit_dialog"]["visible"]);
    }
}

TEST_F(BedrockFitWindowTest, TheScenarioKeepsTheMovedCurvesIntervals)
{
    const auto saved = m_home / "fitted.json";
    // The first session fits only the elevation curve and saves the scenario; it needs no dumps.
    replay("start\n" + kLoadSample + kLoadCatchment + "fit free=elevation steps=300 chains=2 seed=3 ok\ndialog \""
           + saved.string() + "\"\nmenu File \"Save Scenario\"\n");
    // Copied by value, so the second replay, which opens the scenario in a new session, cannot
    // change what is compared.
    const ProfileFit before = fit();
    ASSERT_TRUE(before.movedElevation());

    const auto dumps = replay("start\ndialog \"" + saved.string() + "\"\nmenu File \"Open Scenario\"\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["messages"].empty()) << dumps[0]["messages"].dump();
    const ProfileFit& reopened = fit();
    ASSERT_TRUE(reopened.movedElevation());
    EXPECT_EQ(reopened.bestElevation, before.bestElevation);
    EXPECT_EQ(reopened.elevationBands, before.elevationBands);
    EXPECT_EQ(reopened.bedrockSamples, before.bedrockSamples);
    EXPECT_EQ(reopened.bedrockLogLikelihood, before.bedrockLogLikelihood);
    // The draws keep the elevation percents flat: count() draws, each of elevationNodes values.
    EXPECT_EQ(reopened.draws.elevationPercents.size(), reopened.draws.count() * reopened.draws.elevationNodes);
    EXPECT_EQ(bandLines(dumps[0]["surfaces"]["pictElev"]), 3 * nodesInUse(true).size());

    // A kept fit whose bedrock count is not a count refuses the scenario by its key.
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The exact text of the key as the scenario writes it; the ASSERT below stops the test if that
    // text is not found.
    const std::string key = "\"bedrock_samples\":14";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // -2.5 is neither whole nor non-negative, so it cannot be a count.
    std::ofstream(m_home / "broken.json") << text.replace(at, key.size(), "\"bedrock_samples\":-2.5");
    // A dump before the open and one after it, so the refused open can be shown to leave the model
    // unchanged.
    const auto broken = replay("start\ndump\ndialog \"" + (m_home / "broken.json").string()
                               + "\"\nmenu File \"Open Scenario\"\ndump\n");
    ASSERT_EQ(broken.size(), 2u);
    ASSERT_EQ(broken[1]["messages"].size(), 1u);
    // The message names the key by its path inside the scenario.
    EXPECT_NE(broken[1]["messages"][0]["text"].get<std::string>().find("profile_fit.bedrock_samples must be a count"),
              std::string::npos)
        << broken[1]["messages"][0]["text"];
    EXPECT_EQ(broken[1]["model"], broken[0]["model"]);
}

// The report's table of a moved elevation curve: shares, metres and the locked flag.
TEST(FitReportTest, ListsTheMovedElevationCurveInMetres)
{
    ProfileFit fit;
    fit.axis = AgeAxis{0, 200};
    fit.bestAges = {10, 20, 30, 40, 50, 60, 70};
    fit.ageBands = std::vector<Band>(7, Band{5, 10, 15});
    // Percents of the elevation axis; with a 3000 m axis in fitReport, node k at 10 k % stands at
    // 300 k m.
    fit.bestElevation = {10, 20, 30, 40, 50, 60, 70};
    // Node 2's band is 20, 20, 20: no width at all, which the report's line for that node shows as
    // 600 .. 600.
    fit.elevationBands = {{5, 10, 15}, {20, 20, 20}, {25, 30, 35}, {30, 40, 50}, {45, 50, 55}, {55, 60, 65}, {60, 70, 80}};
    fit.draws.elevationNodes = 7;
    fit.bedrockSamples = 3;
    fit.bedrockLogLikelihood = -4.5;
    const FitReport report = fitReport(fit, true, 3000);
    // The first report line that contains the words, or an empty string when none does.
    const auto lineWith = [&](const std::string& words) {
        const auto found = std::find_if(report.lines.begin(), report.lines.end(),
                                        [&](const std::string& line) { return line.find(words) != std::string::npos; });
        return found == report.lines.end() ? std::string() : *found;
    };
    EXPECT_NE(lineWith("Elevation curve:"), "");
    // Node 1 stands at the 0 % level: 10 % of 3000 m is 300 m, its interval 150 .. 450 m.
    EXPECT_NE(lineWith("300        150 .. 450"), "");
    // Node 2 at 20 % of 3000 m gives 600 m, with an interval of zero width and the locked flag on
    // its line.
    EXPECT_NE(lineWith("600        600 .. 600  locked"), "");
    // The share of the log-likelihood is written with two decimals: -4.5 becomes -4.50.
    EXPECT_NE(lineWith("Bedrock ages: 3 samples joined the fit; their share of the log-likelihood -4.50"), "");
}

}  // namespace
}  // namespace kelvara
