// Saving and reopening a scenario: the same synthesis bit for bit and the same next redraw; a
// file that cannot be used changes nothing.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/replay_dump.h"
#include "app/scenario.h"
#include "app/track_count_actions.h"
#include "platform/paths.h"
#include "platform/recording_host.h"
#include "platform/text_file.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace scenario_test {

// A main window of its own, started from the program folder.
struct Window {
    // Declared before form, so both are constructed before the form that takes them.
    Workspace workspace;
    RecordingHost host;
    MainForm form{workspace, host};

    // Starts up from the shipped program folder, as the program does on launch.
    Window() { form.startUp(programFolder()); }
};

// Everything a redraw or the synthesis can change: captions, controls, menus, model and plots.
nlohmann::json stateOf(const MainForm& form)
{
    // Strips pop-up captions from formJson and adds every named surface's drawing.
    nlohmann::json state = formJson(form);
    // The pop-up captions of the last profile click are no part of a scenario.
    for (const char* popup : {"lblJustAge", "lblJustElev"})
        state["captions"].erase(popup);
    // Every surface the form names is included, so any plot that a scenario changes is compared.
    for (const std::string& name : form.surfaceNames())
        state["surfaces"][name] = surfaceJson(*form.surface(name));
    return state;
}

template <class Array>
bool sameBits(const Array& a, const Array& b)
{
    // memcmp over sizeof(a): Array must be a fixed-size array such as std::array. Bit equality
    // also tells -0.0 from 0.0.
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// The parts of two windows that the scenario decides. A click that left two nodes of the
// elevation curve at one x shows the curve before the one-twip correction that its drawing made
// and kept; only the next redraw shows the corrected curve, so that plot is compared from then on.
void expectSameSynthesis(const MainForm& saved, const MainForm& reopened, bool withElevationPlot = true)
{
    // The arrays are compared bit for bit, since a value that merely compares equal could still
    // draw differently.
    EXPECT_TRUE(sameBits(saved.workspace.model.SyntAge, reopened.workspace.model.SyntAge));
    EXPECT_TRUE(sameBits(saved.workspace.model.GrainElev, reopened.workspace.model.GrainElev));
    EXPECT_TRUE(sameBits(saved.workspace.model.SelAge, reopened.workspace.model.SelAge));
    EXPECT_TRUE(sameBits(saved.workspace.model.ElevNode, reopened.workspace.model.ElevNode));
    EXPECT_TRUE(sameBits(saved.workspace.model.ProfNode, reopened.workspace.model.ProfNode));
    EXPECT_EQ(saved.workspace.model.Nsel, reopened.workspace.model.Nsel);
    EXPECT_EQ(saved.workspace.model.sevenLayers, reopened.workspace.model.sevenLayers);
    EXPECT_EQ(saved.workspace.model.ElevClickX, reopened.workspace.model.ElevClickX);
    EXPECT_EQ(saved.workspace.model.ProfClickY, reopened.workspace.model.ProfClickY);
    // The bar count lives in the plots, not the model, so it is checked apart from it.
    EXPECT_EQ(saved.plots.histogram.BarCount, reopened.plots.histogram.BarCount);
    nlohmann::json a = stateOf(saved);
    nlohmann::json b = stateOf(reopened);
    EXPECT_EQ(a["captions"], b["captions"]);
    // What can be undone is the session's, not the scenario's.
    for (nlohmann::json* state : {&a, &b})
        for (const char* item : {"Undo", "Redo"})
            (*state)["menus"].erase(item);
    EXPECT_EQ(a["menus"], b["menus"]);
    // The << name makes a failure say which plot differed.
    for (const auto& [name, surface] : a["surfaces"].items()) {
        if (name != "pictElev" || withElevationPlot) {
            EXPECT_EQ(surface, b["surfaces"][name]) << name;
        }
    }
}

class ScenarioTest : public ReplayTest {
protected:
    std::string path(const std::string& name) const { return (m_home / name).string(); }

    // Binary, so test bytes such as NUL or bytes above 0x7F reach the file unchanged.
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_home / name, std::ios::binary) << text;
    }

    // Copies of the shipped hypsometry and apatite sample under these names, loaded through the
    // File menu.
    void loadCopiesOfTheShippedFiles(Window& window, const std::string& elevation, const std::string& data) const
    {
        // Both answers are queued in the order that the two menu choices below ask for them. An
        // ASSERT failing here only leaves this helper, and the test goes on.
        std::filesystem::copy_file(joinPath(programFolder(), "gurktal.csv"), m_home / elevation);
        std::filesystem::copy_file(joinPath(programFolder(), "demo-apatite.apa"), m_home / data);
        window.host.queueDialogAnswer(path(elevation));
        window.host.queueDialogAnswer(path(data));
        ASSERT_TRUE(window.form.chooseMenu({"File", "Load Elevation File"}));
        ASSERT_TRUE(window.form.chooseMenu({"File", "Load CL Data File"}));
    }
};

// A valid scenario with one key's value replaced (or the key dropped when value is empty).
// A valid scenario's text with the first `from` replaced by `to`.
std::string withText(const std::string& from, const std::string& to)
{
    // Built from a freshly started window, so its text matches what start-up would save.
    Window window;
    std::string text = scenarioText(scenarioOf(window.form));
    // Only the first occurrence of from is replaced.
    return text.replace(text.find(from), from.size(), to);
}

// value is parsed as JSON, so a text value needs its quotes, as in "\"50\"". An empty value drops
// the key. ordered_json keeps the saved key order.
std::string withValue(const std::string& key, const std::string& value)
{
    Window window;
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(scenarioText(scenarioOf(window.form)));
    if (value.empty())
        root.erase(key);
    else
        root[key] = nlohmann::ordered_json::parse(value);
    // dump() writes everything on one line.
    return root.dump();
}

// A session with every kind of change: clicks on both plots, the other resolution, Options.
void shapeModel(MainForm& form)
{
    // Both plots are clicked before and after the resolution switch and the Options, so every kind
    // of saved value differs from start-up.
    form.mouseDown("pictElev", 1500, 800, 1);
    form.mouseDown("pictProf", 900, 1200, 1);
    form.chooseMenu({"Resolution", "11 layers"});
    form.mouseDown("pictProf", 2000, 430, 1);
    form.openOptions();
    form.options.fields.txtMinFT = "80";
    form.options.fields.txtMaxFT = "230";
    form.options.fields.txtBarW = "5";
    // The frequency distribution switch, unlike the menu test's red bars.
    form.options.fields.chkFreqDist = true;
    // Applies the typed values, as pressing OK in the dialog would.
    form.pressOptionsOk();
    form.mouseDown("pictElev", 2600, 1700, 1);
}

TEST_F(ScenarioTest, ReopeningGivesTheSameSynthesisAndTheSameNextRedraw)
{
    Window saved;
    shapeModel(saved.form);
    // saveScenario and openScenario give back an error only on failure, so false means success.
    ASSERT_FALSE(saveScenario(saved.form, path("a.kelvara")));

    Window reopened;
    ASSERT_FALSE(openScenario(reopened.form, path("a.kelvara")));
    EXPECT_TRUE(reopened.host.messages.empty());
    EXPECT_EQ(scenarioOf(reopened.form), scenarioOf(saved.form));
    // false: the first comparison skips the elevation plot, for the reason given at
    // expectSameSynthesis.
    expectSameSynthesis(saved.form, reopened.form, false);
    // The hint label is hidden once a synthesis is shown.
    EXPECT_FALSE(reopened.form.labels.at("lblClickHere").visible);

    // The next redraw applies the remembered clicks again, in both windows alike.
    for (Window* window : {&saved, &reopened}) {
        // Opening Options and pressing OK redraws both windows, after which the elevation plots
        // must match as well.
        window->form.openOptions();
        window->form.pressOptionsOk();
    }
    expectSameSynthesis(saved.form, reopened.form);
    // A further identical click must still give identical results from saved and reopened state.
    for (Window* window : {&saved, &reopened})
        window->form.mouseDown("pictProf", 400, 1900, 1);
    expectSameSynthesis(saved.form, reopened.form);
}

TEST_F(ScenarioTest, AScenarioBeforeAnySynthesisReopensWithoutOne)
{
    Window saved;
    ASSERT_FALSE(saveScenario(saved.form, path("start.kelvara")));
    Window reopened;
    // The reopened window gets a synthesis of its own first, which opening a scenario saved
    // without one must undo.
    reopened.form.mouseDown("pictElev", 1500, 800, 1);
    ASSERT_FALSE(openScenario(reopened.form, path("start.kelvara")));
    EXPECT_FALSE(reopened.form.workspace.model.synthesized);
    // Opening also shows the hint label again.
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
    // rfind with position 0 only matches at the start, so this checks the text opens with these
    // four lines.
    EXPECT_EQ(text.rfind("{\n  \"format\": \"Kelvara scenario\",\n  \"version\": 1,\n  \"resolution\": 7,\n", 0), 0u);
    // One key per line: 19 newlines for the fixed lines and one more for each kept box.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19 + static_cast<long>(kScenarioBoxes.size()));

    std::filesystem::copy_file(joinPath(programFolder(), "gurktal.csv"), m_home / "hills.csv");
    std::filesystem::copy_file(joinPath(programFolder(), "demo-apatite.apa"), m_home / "sample.apa");
    Scenario scenario = scenarioOf(saved.form);
    // Names without a folder are resolved against the scenario's folder, the home folder here.
    scenario.elevationFile = "hills.csv";
    scenario.dataFile = "sample.apa";
    write("relative.kelvara", scenarioText(scenario));
    Window reopened;
    ASSERT_FALSE(openScenario(reopened.form, path("relative.kelvara")));
    // The elevation caption keeps the name as written, while the data caption shows the full
    // resolved path.
    EXPECT_EQ(reopened.form.caption("lblELEVfile"), "hills.csv");
    EXPECT_EQ(reopened.form.caption("lblDATfile"), path("sample.apa"));
    EXPECT_EQ(reopened.form.workspace.model.Nsel, 30);
    EXPECT_EQ(reopened.form.workspace.files.dataKind, "cl");
}

TEST_F(ScenarioTest, ATextRoundTripKeepsEveryValue)
{
    Scenario scenario;
    // Fractions and values next to each other, such as 2892 and 2893, check that writing and
    // reading numbers keeps them exact.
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
    // Box texts are kept as typed, including spaces, non-numbers and empty text.
    scenario.boxes = {{"txtNrandSel", "40"}, {"txtCrystals", " not a number "}, {"txtExtraPoisson", ""}};
    const auto parsed = parseScenario(scenarioText(scenario), "x.kelvara");
    // Passing requires every field equal after writing and reading.
    ASSERT_TRUE(parsed) << parsed.error().describe();
    EXPECT_EQ(parsed.value(), scenario);
}

// A path that is not UTF-8 is written as its displayable text plus its bytes, and read back as the
// bytes; the file stays valid UTF-8 JSON.
TEST_F(ScenarioTest, APathThatIsNotUtf8RoundTripsByteForByte)
{
    Window window;
    Scenario scenario = scenarioOf(window.form);
    scenario.elevationFile = "/data/H\xF6he 100%.csv";
    scenario.dataFile = std::string("/data/Zirk\xF6n\x81\x01\xFF.zir");
    scenario.dataKind = "cl";
    const std::string text = scenarioText(scenario);
    EXPECT_TRUE(nlohmann::json::accept(text));
    // Each byte above 0x7F and each % become %XX: "100%" gives "100%25" and byte F6 gives "%F6".
    // The display form holds the UTF-8 of the byte read as Windows-1252.
    EXPECT_NE(text.find("\"elevation_file\": \"/data/H\xC3\xB6he 100%.csv\",\n"
                        "  \"elevation_file_bytes\": \"/data/H%F6he 100%25.csv\",\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"data_file_bytes\": \"/data/Zirk%F6n%81%01%FF.zir\""), std::string::npos);
    const auto parsed = parseScenario(text, "x.kelvara");
    ASSERT_TRUE(parsed) << parsed.error().describe();
    EXPECT_EQ(parsed.value(), scenario);
    // Lower-case escapes read as well.
    const auto lower = parseScenario(withValue("data_file_bytes", "\"/data/Zirk%f6n.zir\""), "x.kelvara");
    ASSERT_TRUE(lower) << lower.error().describe();
    EXPECT_EQ(lower.value().dataFile, "/data/Zirk\xF6n.zir");
}

// One scenario file that openScenario must refuse, with the error it must give.
struct BadCase {
    const char* name;
    std::string text;  // the scenario file ("folder" and "missing_file" write none)
    // The line the error names, or 0 where the expected message carries no line number.
    int line;
    std::string reason;
    // When given, the text is a valid scenario with this key's value replaced (dropped when empty).
    std::string key = "";
    std::string value = "";
    // When given, the text is a valid scenario with the first `from` replaced by `to`.
    std::string from = "";
    std::string to = "";
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadScenarioTest : public ScenarioTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadScenarioTest, GivesAClearMessageAndChangesNothing)
{
    Window window;
    shapeModel(window.form);
    const std::string file = path("bad.kelvara");
    // The case is written in one of four ways: a folder, from/to text, a key/value change, or the
    // raw text. missing_file writes nothing.
    if (std::string(GetParam().name) == "folder")
        std::filesystem::create_directories(file);
    else if (!GetParam().from.empty())
        write("bad.kelvara", withText(GetParam().from, GetParam().to));
    else if (std::string(GetParam().name) != "missing_file")
        write("bad.kelvara", GetParam().key.empty() ? GetParam().text : withValue(GetParam().key, GetParam().value));
    // Snapshots of everything that a refused open must leave untouched, taken just before it.
    const nlohmann::json before = stateOf(window.form);
    const MeasuredData sample = window.workspace.sample;
    const ElevationFile elevation = window.workspace.elevation;
    const Settings settings = window.workspace.settings;

    const auto error = openScenario(window.form, file);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, file);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_EQ(error->reason, GetParam().reason);
    ASSERT_EQ(window.host.messages.size(), 1u);
    EXPECT_EQ(window.host.messages[0].icon, MessageIcon::Exclamation);
    // The host's message is the fixed sentence, two \r, then the error's own description.
    EXPECT_EQ(window.host.messages[0].text, "Error occurred while trying to load file: " + file
                                                + " , please retry or check the file.\r\r" + error->describe());
    EXPECT_EQ(stateOf(window.form), before);
    EXPECT_EQ(window.workspace.sample, sample);
    EXPECT_EQ(window.workspace.elevation, elevation);
    EXPECT_EQ(window.workspace.settings, settings);
}

std::string nested(int depth)
{
    // Well-formed JSON of depth nested arrays: nested(2) is "[[]]". The case expects a 20000-deep
    // document to be read and refused as no scenario, not as broken JSON.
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
        BadCase{"young_not_a_number", "", 0, "lblFTyoung and lblFTold must be numbers with 0 <= young < old <= 10000", "lblFTyoung", "\"young\""},
        BadCase{"old_below_young", "", 0, "lblFTyoung and lblFTold must be numbers with 0 <= young < old <= 10000", "lblFTold", "\"50\""},
        BadCase{"old_beyond_the_age_limits", "", 0, "lblFTyoung and lblFTold must be numbers with 0 <= young < old <= 10000", "lblFTold", "\"1e300\""},
        BadCase{"broad_bins", "", 0, "BarWidth must be above 1 and below half the age range", "BarWidth", "60"},
        BadCase{"narrow_bins", "", 0, "BarWidth must be above 1 and below half the age range", "BarWidth", "1"},
        BadCase{"negative_elevation", "", 0, "lblMAXelev must be a positive number", "lblMAXelev", "\"-5\""},
        BadCase{"switch_two", "", 0, "ShowFreqDist must be a number from 0 to 1", "ShowFreqDist", "2"},
        BadCase{"switch_half", "", 0, "ShowHorizLines and ShowFreqDist must be 0 or 1", "ShowHorizLines", "0.5"},
        BadCase{"data_kind", "", 0, "data_kind must be cl, gra, ftz or ages", "data_kind", "\"xls\""},
        BadCase{"path_number", "", 0, "data_file must be a text", "data_file", "7"},
        BadCase{"path_with_nul", "", 0, "data_file holds a NUL character", "data_file", "\"/x/pop.zir\\u0000-no-such\""},
        BadCase{"elevation_path_with_nul", "", 0, "elevation_file holds a NUL character", "elevation_file", "\"\\u0000\""},
        BadCase{"bytes_with_nul", "", 0, "data_file holds a NUL character", "data_file_bytes", "\"/x/pop.zir%00\""},
        BadCase{"bad_escape", "", 0, "data_file_bytes must be a path with %XX escapes", "data_file_bytes", "\"/x/%G0.zir\""},
        BadCase{"cut_escape", "", 0, "elevation_file_bytes must be a path with %XX escapes", "elevation_file_bytes", "\"/x/%F\""},
        BadCase{"bytes_number", "", 0, "data_file_bytes must be a text", "data_file_bytes", "7"},
        BadCase{"box_number", "", 0, "txtNrandSel must be a text", "txtNrandSel", "20"},
        BadCase{"number_overflow", "", 0, "a number beyond the range of the program's numbers", "", "",
            "\"BarWidth\": ", "\"BarWidth\": 1e400, \"Later\": "},
        BadCase{"number_overflow_in_unknown_key", "", 0, "a number beyond the range of the program's numbers", "", "",
            "\"format\"", "\"later\": [-1E+400],\n  \"format\""},
        BadCase{"text_not_utf8", "", 12, "not a JSON document", "", "", "\"lblMAXelev\": \"", "\"lblMAXelev\": \"\xF6"},
        BadCase{"folder", "", 0, "is a folder, not a file"},
        BadCase{"missing_file", "", 0, "file not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A NUL would end the name for the system, which would then load the file named before it.
TEST_F(ScenarioTest, APathWithANulIsRefusedEvenWhenTheNameBeforeItExists)
{
    Window window;
    shapeModel(window.form);
    const nlohmann::json before = stateOf(window.form);
    const std::string existing = joinPath(programFolder(), "demo-apatite.apa");
    // The name before the NUL is a shipped file that exists, so a name cut at the NUL would load
    // it.
    for (const std::string key : {"data_file", "elevation_file"}) {
        // Cleared for each key, so each open must raise exactly one message.
        window.host.messages.clear();
        write("nul.kelvara", withValue(key, nlohmann::json(existing + std::string("\0-no-such-file", 14)).dump()));
        const auto error = openScenario(window.form, path("nul.kelvara"));
        ASSERT_TRUE(error) << key;
        EXPECT_EQ(error->describe(), path("nul.kelvara") + ": " + key + " holds a NUL character");
        ASSERT_EQ(window.host.messages.size(), 1u);
        EXPECT_EQ(window.host.messages[0].title, "Kelvara");
        EXPECT_EQ(stateOf(window.form), before);
    }
}

struct MovedCase {
    const char* name;
    bool elevationGone;
    bool dataGone;
};

class MovedFilesTest : public ScenarioTest, public testing::WithParamInterface<MovedCase> {};

// The scenario opens with its curves, settings and the files still there; the hypsometry or sample
// of a file that has gone stays as it was, and a message names that file.
TEST_P(MovedFilesTest, TheScenarioOpensWithoutTheFilesThatHaveGone)
{
    Window saved;
    loadCopiesOfTheShippedFiles(saved, "hills.csv", "sample.apa");
    shapeModel(saved.form);
    ASSERT_FALSE(saveScenario(saved.form, path("moved.kelvara")));
    if (GetParam().elevationGone)
        std::filesystem::remove(m_home / "hills.csv");
    if (GetParam().dataGone)
        std::filesystem::rename(m_home / "sample.apa", m_home / "elsewhere.apa");

    Window reopened;
    // Start-up values of the reopened window, which a file that is gone must leave in place.
    const MeasuredData sample = reopened.workspace.sample;
    const ElevationFile elevation = reopened.workspace.elevation;
    ASSERT_FALSE(openScenario(reopened.form, path("moved.kelvara")));
    EXPECT_TRUE(sameBits(saved.form.workspace.model.SyntAge, reopened.form.workspace.model.SyntAge));
    EXPECT_TRUE(sameBits(saved.form.workspace.model.ElevNode, reopened.form.workspace.model.ElevNode));
    EXPECT_TRUE(sameBits(saved.form.workspace.model.ProfNode, reopened.form.workspace.model.ProfNode));
    EXPECT_EQ(scenarioOf(reopened.form).BarWidth, scenarioOf(saved.form).BarWidth);
    EXPECT_EQ(reopened.form.caption("lblFTold"), saved.form.caption("lblFTold"));
    // A gone elevation file is reported before a gone data file.
    std::vector<Message> expected;
    const std::string tail = " , please retry or check the file.\r\r";
    const std::string reason = ": file not found; the scenario opened without it";
    if (GetParam().elevationGone) {
        expected.push_back({"Error occurred while trying to load file: " + path("hills.csv") + tail + path("hills.csv")
                                + reason, "Kelvara", MessageIcon::Exclamation});
        EXPECT_EQ(reopened.workspace.elevation, elevation);
    } else {
        EXPECT_EQ(reopened.workspace.elevation, saved.workspace.elevation);
    }
    if (GetParam().dataGone) {
        expected.push_back({"Error occurred while trying to load file: " + path("sample.apa") + tail
                                + path("sample.apa") + reason, "CORDLEAF", MessageIcon::Exclamation});
        EXPECT_EQ(reopened.workspace.sample, sample);
        // The data file name stays as a freshly started window has it.
        EXPECT_EQ(reopened.form.workspace.files.data, Window().form.workspace.files.data);
    } else {
        EXPECT_EQ(reopened.workspace.sample, saved.workspace.sample);
    }
    // Comparing the whole list also shows that a file still present raises no message.
    EXPECT_EQ(reopened.host.messages, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, MovedFilesTest,
    testing::Values(MovedCase{"elevation_file", true, false}, MovedCase{"data_file", false, true},
                    MovedCase{"both", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, TheNoiseAndTrackCountInputsAreKept)
{
    Window saved;
    // Each box gets its own number from 11 upward, so a swap between two boxes would show.
    for (std::size_t index = 0; index < kScenarioBoxes.size(); ++index)
        saved.form.controls.at(kScenarioBoxes[index]).text = std::to_string(11 + index);
    ASSERT_FALSE(saveScenario(saved.form, path("boxes.kelvara")));

    Window reopened;
    // The panel is toggled only in the reopened window, and the boxes must still match after the
    // open.
    toggleTrackCountPanel(reopened.form);
    ASSERT_FALSE(openScenario(reopened.form, path("boxes.kelvara")));
    for (const char* box : kScenarioBoxes)
        EXPECT_EQ(reopened.form.controls.at(box).text, saved.form.controls.at(box).text) << box;
    // The lower band shows two of the panel's inputs a second time.
    EXPECT_EQ(reopened.form.controls.at("Text4").text, saved.form.controls.at("txtVCsquares").text);
    EXPECT_EQ(reopened.form.controls.at("Text6").text, saved.form.controls.at("txtVCuranium").text);

    // A file from before the boxes were kept leaves them as they are.
    nlohmann::ordered_json older = nlohmann::ordered_json::parse(scenarioText(scenarioOf(saved.form)));
    for (const char* box : kScenarioBoxes)
        older.erase(box);
    write("older.kelvara", older.dump());
    Window other;
    other.form.controls.at("txtNrandSel").text = "77";
    ASSERT_FALSE(openScenario(other.form, path("older.kelvara")));
    EXPECT_EQ(other.form.controls.at("txtNrandSel").text, "77");
    // A box not set by hand keeps its start-up text.
    EXPECT_EQ(other.form.controls.at("txtCrystals").text, Window().form.controls.at("txtCrystals").text);
}

// A window whose files have names that are not UTF-8 saves a scenario (it once aborted the
// program) that finds those files again.
TEST_F(ScenarioTest, FilesNamedInWindows1252AreSavedAndFoundAgain)
{
    Window saved;
    // Both names hold a byte that is not valid UTF-8.
    loadCopiesOfTheShippedFiles(saved, "H\xF6he.csv", "Zirk\xF6n.apa");
    shapeModel(saved.form);
    saved.host.queueDialogAnswer(path("Szen\xE4rio.json"));
    // Saved through the File menu, which must raise no message for such names.
    ASSERT_TRUE(saved.form.chooseMenu({"File", "Save Scenario"}));
    EXPECT_TRUE(saved.host.messages.empty());
    const auto text = readTextFile(path("Szen\xE4rio.json"));
    ASSERT_TRUE(text);
    // The saved file must be valid JSON despite those names.
    EXPECT_TRUE(nlohmann::json::accept(text.value()));

    Window reopened;
    ASSERT_FALSE(openScenario(reopened.form, path("Szen\xE4rio.json")));
    EXPECT_TRUE(reopened.host.messages.empty());
    // The stored names keep the original bytes, while the captions below show them in UTF-8.
    EXPECT_EQ(reopened.form.workspace.files.data, path("Zirk\xF6n.apa"));
    EXPECT_EQ(reopened.form.workspace.files.elevation, path("H\xF6he.csv"));
    EXPECT_EQ(reopened.workspace.sample, saved.workspace.sample);
    EXPECT_EQ(reopened.workspace.elevation, saved.workspace.elevation);
    EXPECT_EQ(reopened.form.caption("lblDATfile"), path("Zirk\xC3\xB6n.apa"));
    EXPECT_EQ(reopened.form.caption("lblELEVfile"), "H\xC3\xB6he.csv");
    EXPECT_TRUE(sameBits(saved.form.workspace.model.SyntAge, reopened.form.workspace.model.SyntAge));
    EXPECT_EQ(stateOf(reopened.form)["captions"], stateOf(saved.form)["captions"]);
}

TEST_F(ScenarioTest, AFailedSaveSaysSo)
{
    Window window;
    std::filesystem::create_directories(m_home / "folder");
    // A folder cannot be written as a file, so the save fails.
    const auto error = saveScenario(window.form, path("folder"));
    ASSERT_TRUE(error);
    ASSERT_EQ(window.host.messages.size(), 1u);
    // A failed save's message has no \r\r part and no reason, unlike a failed load.
    EXPECT_EQ(window.host.messages[0],
              (Message{"Error occurred while trying to save file: " + path("folder") + " , please retry or check the file.",
                       "Kelvara", MessageIcon::Exclamation}));
}

}  // namespace scenario_test
}  // namespace
}  // namespace kelvara
