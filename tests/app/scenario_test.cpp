// Saving and reopening a scenario: the same synthesis bit for bit and the same next redraw; a
// file that cannot be used changes nothing.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/replay_dump.h"
#include "app/scenario.h"
#include "platform/paths.h"
#include "platform/recording_host.h"
#include "platform/text_file.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

// A main window of its own, started from the program folder.
struct Window {
    SharedState shared;
    RecordingHost host;
    MainForm form{shared, host};

    Window() { form.startUp(programFolder()); }
};

// Everything a redraw or the synthesis can change: captions, controls, menus, model and plots.
nlohmann::json stateOf(const MainForm& form)
{
    nlohmann::json state = formJson(form);
    // The pop-up captions of the last profile click are no part of a scenario.
    for (const char* popup : {"lblJustAge", "lblJustElev"})
        state["captions"].erase(popup);
    for (const std::string& name : form.surfaceNames())
        state["surfaces"][name] = surfaceJson(*form.surface(name));
    return state;
}

template <class Array>
bool sameBits(const Array& a, const Array& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// The parts of two windows that the scenario decides. A click that left two nodes of the
// elevation curve at one x shows the curve before the one-twip correction that its drawing made
// and kept; only the next redraw shows the corrected curve, so that plot is compared from then on.
void expectSameSynthesis(const MainForm& saved, const MainForm& reopened, bool withElevationPlot = true)
{
    EXPECT_TRUE(sameBits(saved.model.SyntAge, reopened.model.SyntAge));
    EXPECT_TRUE(sameBits(saved.model.GrainElev, reopened.model.GrainElev));
    EXPECT_TRUE(sameBits(saved.model.SelAge, reopened.model.SelAge));
    EXPECT_TRUE(sameBits(saved.model.ElevNode, reopened.model.ElevNode));
    EXPECT_TRUE(sameBits(saved.model.ProfNode, reopened.model.ProfNode));
    EXPECT_EQ(saved.model.Nsel, reopened.model.Nsel);
    EXPECT_EQ(saved.model.sevenLayers, reopened.model.sevenLayers);
    EXPECT_EQ(saved.model.ElevClickX, reopened.model.ElevClickX);
    EXPECT_EQ(saved.model.ProfClickY, reopened.model.ProfClickY);
    EXPECT_EQ(saved.histogram.BarCount, reopened.histogram.BarCount);
    const nlohmann::json a = stateOf(saved);
    const nlohmann::json b = stateOf(reopened);
    EXPECT_EQ(a["captions"], b["captions"]);
    EXPECT_EQ(a["menus"], b["menus"]);
    for (const auto& [name, surface] : a["surfaces"].items()) {
        if (name != "pictElev" || withElevationPlot) {
            EXPECT_EQ(surface, b["surfaces"][name]) << name;
        }
    }
}

class ScenarioTest : public ReplayTest {
protected:
    std::string path(const std::string& name) const { return (m_home / name).string(); }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_home / name, std::ios::binary) << text;
    }
};

// A session with every kind of change: clicks on both plots, the other resolution, Options.
void shapeModel(MainForm& form)
{
    form.mouseDown("pictElev", 1500, 800, 1);
    form.mouseDown("pictProf", 900, 1200, 1);
    form.chooseMenu({"Resolution", "11 layers"});
    form.mouseDown("pictProf", 2000, 430, 1);
    form.openOptions();
    form.options.fields.txtMinFT = "80";
    form.options.fields.txtMaxFT = "230";
    form.options.fields.txtBarW = "5";
    form.options.fields.chkFreqDist = true;
    form.pressOptionsOk();
    form.mouseDown("pictElev", 2600, 1700, 1);
}

TEST_F(ScenarioTest, ReopeningGivesTheSameSynthesisAndTheSameNextRedraw)
{
    Window saved;
    shapeModel(saved.form);
    ASSERT_FALSE(saveScenario(saved.form, path("a.kelvara")));

    Window reopened;
    ASSERT_FALSE(openScenario(reopened.form, path("a.kelvara")));
    EXPECT_TRUE(reopened.host.messages.empty());
    EXPECT_EQ(scenarioOf(reopened.form), scenarioOf(saved.form));
    expectSameSynthesis(saved.form, reopened.form, false);
    EXPECT_FALSE(reopened.form.labels.at("lblClickHere").visible);

    // The next redraw applies the remembered clicks again, in both windows alike.
    for (Window* window : {&saved, &reopened}) {
        window->form.openOptions();
        window->form.pressOptionsOk();
    }
    expectSameSynthesis(saved.form, reopened.form);
    for (Window* window : {&saved, &reopened})
        window->form.mouseDown("pictProf", 400, 1900, 1);
    expectSameSynthesis(saved.form, reopened.form);
}

TEST_F(ScenarioTest, AScenarioBeforeAnySynthesisReopensWithoutOne)
{
    Window saved;
    ASSERT_FALSE(saveScenario(saved.form, path("start.kelvara")));
    Window reopened;
    reopened.form.mouseDown("pictElev", 1500, 800, 1);
    ASSERT_FALSE(openScenario(reopened.form, path("start.kelvara")));
    EXPECT_FALSE(reopened.form.model.synthesized);
    EXPECT_TRUE(reopened.form.labels.at("lblClickHere").visible);
    const nlohmann::json a = stateOf(saved.form);
    const nlohmann::json b = stateOf(reopened.form);
    EXPECT_EQ(a["captions"], b["captions"]);
    EXPECT_EQ(a["model"], b["model"]);
    // The reopened window marks the measured sample it loaded on the Pearson plot; start-up does not.
    for (const char* surface : {"pictDist", "pictVertBar"})
        EXPECT_EQ(a["surfaces"][surface], b["surfaces"][surface]) << surface;
}

TEST_F(ScenarioTest, TheFileHoldsOneKeyPerLineAndRelativePathsAreTheScenariosFolder)
{
    Window saved;
    saved.form.mouseDown("pictElev", 1500, 800, 1);
    const std::string text = scenarioText(scenarioOf(saved.form));
    EXPECT_EQ(text.rfind("{\n  \"format\": \"Kelvara scenario\",\n  \"version\": 1,\n  \"resolution\": 7,\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);

    std::filesystem::copy_file(joinPath(programFolder(), "gurktal.csv"), m_home / "hills.csv");
    std::filesystem::copy_file(joinPath(programFolder(), "demo-apatite.apa"), m_home / "sample.apa");
    Scenario scenario = scenarioOf(saved.form);
    scenario.elevationFile = "hills.csv";
    scenario.dataFile = "sample.apa";
    write("relative.kelvara", scenarioText(scenario));
    Window reopened;
    ASSERT_FALSE(openScenario(reopened.form, path("relative.kelvara")));
    EXPECT_EQ(reopened.form.caption("lblELEVfile"), "hills.csv");
    EXPECT_EQ(reopened.form.caption("lblDATfile"), path("sample.apa"));
    EXPECT_EQ(reopened.form.model.Nsel, 30);
    EXPECT_EQ(reopened.form.dataFileKind, "cl");
}

TEST_F(ScenarioTest, ATextRoundTripKeepsEveryValue)
{
    Scenario scenario;
    scenario.elevNodeX = {0, 2892, 1.5, 300, 400.25, 500, 600, 700, 800, 900, 2893};
    scenario.profNodeX = {0, 2000, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    scenario.sevenLayers = false;
    scenario.ElevClickX = 1234.5678f;
    scenario.ElevClickY = 0.1f;
    scenario.ProfClickX = 2892;
    scenario.ProfClickY = 2172;
    scenario.synthesized = true;
    scenario.lblFTyoung = "0";
    scenario.lblFTold = "4500.5";
    scenario.lblMAXelev = "";
    scenario.BarWidth = 1.0000001;
    scenario.ShowHorizLines = 0;
    scenario.ShowFreqDist = 1;
    scenario.dataFile = "/data/\"quoted\" name.gra";
    scenario.dataKind = "gra";
    const auto parsed = parseScenario(scenarioText(scenario), "x.kelvara");
    ASSERT_TRUE(parsed) << parsed.error().describe();
    EXPECT_EQ(parsed.value(), scenario);
}

struct BadCase {
    const char* name;
    std::string text;  // the scenario file ("folder" and "missing_file" write none)
    int line;
    std::string reason;
    // When given, the text is a valid scenario with this key's value replaced (dropped when empty).
    std::string key = "";
    std::string value = "";
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

// A valid scenario with one key's value replaced (or the key dropped when value is empty).
std::string withValue(const std::string& key, const std::string& value)
{
    Window window;
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(scenarioText(scenarioOf(window.form)));
    if (value.empty())
        root.erase(key);
    else
        root[key] = nlohmann::ordered_json::parse(value);
    return root.dump();
}

class BadScenarioTest : public ScenarioTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadScenarioTest, GivesAClearMessageAndChangesNothing)
{
    Window window;
    shapeModel(window.form);
    const std::string file = path("bad.kelvara");
    if (std::string(GetParam().name) == "folder")
        std::filesystem::create_directories(file);
    else if (std::string(GetParam().name) != "missing_file")
        write("bad.kelvara", GetParam().key.empty() ? GetParam().text : withValue(GetParam().key, GetParam().value));
    const nlohmann::json before = stateOf(window.form);
    const MeasuredData sample = window.shared.sample;
    const ElevationFile elevation = window.shared.elevation;
    const Settings settings = window.shared.settings;

    const auto error = openScenario(window.form, file);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, file);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_EQ(error->reason, GetParam().reason);
    ASSERT_EQ(window.host.messages.size(), 1u);
    EXPECT_EQ(window.host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(window.host.messages[0].text.find("Error occurred while trying to load file: "), std::string::npos);
    EXPECT_EQ(stateOf(window.form), before);
    EXPECT_EQ(window.shared.sample, sample);
    EXPECT_EQ(window.shared.elevation, elevation);
    EXPECT_EQ(window.shared.settings, settings);
}

std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

INSTANTIATE_TEST_SUITE_P(Files, BadScenarioTest,
    testing::Values(BadCase{"empty", "", 1, "not a JSON document"},
        BadCase{"garbage", "hello", 1, "not a JSON document"},
        BadCase{"truncated", "{\n  \"format\": \"Kelvara scenario\",\n  \"version\": 1,\n  \"resol",
            4, "not a JSON document"},
        BadCase{"binary", std::string("\0\x01\xff{", 4), 1, "not a JSON document"},
        BadCase{"deeply_nested", nested(20000), 0, "not a Kelvara scenario"},
        BadCase{"array", "[1, 2]", 0, "not a Kelvara scenario"},
        BadCase{"other_format", "", 0, "not a Kelvara scenario", "format", "\"Other\""},
        BadCase{"other_version", "", 0, "a scenario of another version than 1", "version", "2"},
        BadCase{"missing_key", "", 0, "the key \"ProfClick\" is missing", "ProfClick", ""},
        BadCase{"resolution", "", 0, "resolution must be 7 or 11", "resolution", "9"},
        BadCase{"short_curve", "", 0, "ElevNode must hold the x of 11 nodes, each from 0 to 5784", "ElevNode", "[1, 2, 3]"},
        BadCase{"node_off_picture", "", 0, "ProfNode must hold the x of 11 nodes, each from 0 to 5784", "ProfNode", "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1]"},
        BadCase{"text_node", "", 0, "ProfNode must hold the x of 11 nodes, each from 0 to 5784", "ProfNode", "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, \"x\"]"},
        BadCase{"click_off_picture", "", 0, "ElevClick must be [x, y] on its picture", "ElevClick", "[10, 99999]"},
        BadCase{"synthesized_text", "", 0, "synthesized must be true or false", "synthesized", "\"yes\""},
        BadCase{"young_not_a_number", "", 0, "lblFTyoung and lblFTold must be numbers with 0 <= young < old", "lblFTyoung", "\"young\""},
        BadCase{"old_below_young", "", 0, "lblFTyoung and lblFTold must be numbers with 0 <= young < old", "lblFTold", "\"50\""},
        BadCase{"broad_bins", "", 0, "BarWidth must be above 1 and below half the age range", "BarWidth", "60"},
        BadCase{"narrow_bins", "", 0, "BarWidth must be above 1 and below half the age range", "BarWidth", "1"},
        BadCase{"negative_elevation", "", 0, "lblMAXelev must be a positive number", "lblMAXelev", "\"-5\""},
        BadCase{"switch_two", "", 0, "ShowFreqDist must be a number from 0 to 1", "ShowFreqDist", "2"},
        BadCase{"switch_half", "", 0, "ShowHorizLines and ShowFreqDist must be 0 or 1", "ShowHorizLines", "0.5"},
        BadCase{"data_kind", "", 0, "data_kind must be cl, gra or ftz", "data_kind", "\"xls\""},
        BadCase{"path_number", "", 0, "data_file must be a text", "data_file", "7"},
        BadCase{"folder", "", 0, "is a folder, not a file"},
        BadCase{"missing_file", "", 0, "file not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, AMissingElevationOrDataFileChangesNothing)
{
    Window window;
    shapeModel(window.form);
    const nlohmann::json before = stateOf(window.form);
    for (const auto& [key, message] :
         {std::pair<std::string, std::string>{"elevation_file", "Kelvara"}, {"data_file", "CORDLEAF"}}) {
        window.host.messages.clear();
        write("files.kelvara", withValue(key, "\"" + path("nowhere.csv") + "\""));
        ASSERT_TRUE(openScenario(window.form, path("files.kelvara")));
        ASSERT_EQ(window.host.messages.size(), 1u);
        EXPECT_EQ(window.host.messages[0].title, message);
        EXPECT_EQ(window.host.messages[0].text, "Error occurred while trying to load file: " + path("nowhere.csv")
                                                    + " , please retry or check the file.\r\r" + path("nowhere.csv")
                                                    + ": file not found");
        EXPECT_EQ(stateOf(window.form), before);
    }
}

TEST_F(ScenarioTest, AFailedSaveSaysSo)
{
    Window window;
    std::filesystem::create_directories(m_home / "folder");
    const auto error = saveScenario(window.form, path("folder"));
    ASSERT_TRUE(error);
    ASSERT_EQ(window.host.messages.size(), 1u);
    EXPECT_EQ(window.host.messages[0],
              (Message{"Error occurred while trying to save file: " + path("folder") + " , please retry or check the file.",
                       "Kelvara", MessageIcon::Exclamation}));
}

}  // namespace
}  // namespace kelvara
