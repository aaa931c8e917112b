// File ▸ Open Scenario, Save Scenario and Recent Files, driven as the user drives them.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/replay_dump.h"
#include "platform/paths.h"
#include "platform/recording_host.h"
#include "fifo_input.h"
#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

// Folder of the shipped data files: the Recent Files tests copy from it into the home folder, and
// the path_with_nul case puts it before the NUL so that the name ahead of the NUL lies in a real
// folder.
const std::string kShare = KELVARA_BUILD_SHARE;

// A session with clicks on both plots, the other resolution, the Options and the red bars.
const char* const kShaping = "click pictElev 1500 800\nclick pictProf 900 1200\nmenu Resolution \"11 layers\"\n"
                             "click pictProf 2000 430\n"
                             "options txtMinFT=80 txtMaxFT=230 txtBarW=5 chkMeasuredBars=1 ok\n"
                             "click pictElev 2600 1700\n";

// The captions of File ▸ Recent Files, in menu order.
std::vector<std::string> recentCaptions(const MainForm& form)
{
    // Walks menu bar, then File, then its Recent Files submenu. If either is missing the result is
    // empty, and the test comparing it fails instead of crashing.
    std::vector<std::string> captions;
    for (const MenuItem& menu : form.menus)
        if (menu.caption == "File")
            for (const MenuItem& item : menu.items)
                if (item.caption == "Recent Files")
                    for (const MenuItem& entry : item.items)
                        captions.push_back(entry.caption);
    return captions;
}

// Compares the raw bytes, so 0.0 and -0.0 count as different, and two NaNs with the same bits
// count as equal, where == would say otherwise. Array must be a fixed-size array such as
// std::array, whose sizeof covers exactly its elements.
template <class Array>
bool sameBits(const Array& a, const Array& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// Adds helpers that name files in the test's own home folder and build script lines that answer
// file dialogs.
class ScenarioMenuTest : public ReplayTest {
protected:
    std::string path(const std::string& name) const { return (m_home / name).string(); }

    // A script line that answers the next file dialog with that file. The scripts put it before
    // the menu choice that shows the dialog.
    std::string dialog(const std::string& name) const { return "dialog \"" + path(name) + "\"\n"; }

    // Reads the form of the current session, so after a later replay() it reflects the new
    // session, not the old one.
    std::vector<std::string> recentItems() const { return recentCaptions(m_session->form); }

    // Everything a reopened scenario decides, for comparing two sessions.
    static nlohmann::json shown(const nlohmann::json& dump)
    {
        // The pop-up captions come from the last profile click of a session, not from the
        // scenario, so two sessions may differ there.
        nlohmann::json captions = dump["captions"];
        for (const char* popup : {"lblJustAge", "lblJustElev"})
            captions.erase(popup);
        // Only the model, the captions and these three plots are compared; the elevation plot and
        // the other surfaces are left out.
        return {{"captions", captions}, {"model", dump["model"]}, {"pictDist", dump["surfaces"]["pictDist"]},
                {"pictProf", dump["surfaces"]["pictProf"]}, {"pictRethati", dump["surfaces"]["pictRethati"]}};
    }
};

// Shapes and saves in one session, then opens the file in a second, fresh session whose first
// click made a different synthesis that the open must overwrite.
TEST_F(ScenarioMenuTest, SavingAndReopeningThroughTheMenusRestoresTheSyntheticSampleBitForBit)
{
    // kShaping turns the red bars on, which the check on ShowMeasuredBars below relies on.
    const auto saved = replay(std::string(kShaping) + dialog("shaped.json") + "menu File \"Save Scenario\"\ndump surfaces\n");
    EXPECT_TRUE(saved[0]["messages"].empty());
    // A copy, not a reference: the next replay() replaces m_session and destroys this form.
    const SynthesisModel model = m_session->form.workspace.model;
    ASSERT_TRUE(model.synthesized);

    const auto reopened
        = replay("click pictElev 500 500\n" + dialog("shaped.json") + "menu File \"Open Scenario\"\ndump surfaces\n");
    EXPECT_TRUE(reopened[0]["messages"].empty());
    // A reference is enough here, since this session lives until TearDown.
    const SynthesisModel& again = m_session->form.workspace.model;
    EXPECT_TRUE(sameBits(model.SyntAge, again.SyntAge));
    EXPECT_TRUE(sameBits(model.GrainElev, again.GrainElev));
    EXPECT_TRUE(sameBits(model.SelAge, again.SelAge));
    EXPECT_EQ(model.Nsel, again.Nsel);
    EXPECT_EQ(shown(reopened[0]), shown(saved[0]));
    EXPECT_EQ(m_session->form.workspace.switches.ShowMeasuredBars, 1);
    // The second session only opened the file, so its list holds that one entry.
    EXPECT_EQ(recentItems(), std::vector<std::string>{path("shaped.json")});
}

TEST_F(ScenarioMenuTest, TheDialogsOfferScenarioFilesFromTheDataFolder)
{
    // Both dialogs are cancelled, so nothing is saved or opened and both dialogs end up in the
    // single dump.
    const auto dumps = replay("dialog cancel\nmenu File \"Save Scenario\"\ndialog cancel\nmenu File \"Open Scenario\"\ndump\n");
    const auto& dialogs = dumps[0]["dialogs"];
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]["kind"], "save");
    EXPECT_EQ(dialogs[1]["kind"], "open");
    for (const auto& shownDialog : dialogs) {
        EXPECT_EQ(shownDialog["filter"], "All Files (*.*)|*.*|Scenario Files (*.json)|*.json");
        // The filter string holds description|pattern pairs, and index 2 selects the second pair,
        // the scenario files.
        EXPECT_EQ(shownDialog["filter_index"], 2);
        EXPECT_EQ(shownDialog["start_folder"], m_home.string());
    }
    // dialogs[0] is the save dialog, the only one that suggests a name.
    EXPECT_EQ(m_session->host.dialogs[0].suggestedName, "scenario.json");
    EXPECT_TRUE(dumps[0]["messages"].empty());
    // An empty list shows one placeholder entry, and the next check requires that entry to be
    // disabled.
    EXPECT_EQ(recentItems(), std::vector<std::string>{"(empty)"});
    EXPECT_FALSE(dumps[0]["menus"]["(empty)"]["enabled"]);
}

// The save into home/work makes that folder the start of the open dialog that follows it.
TEST_F(ScenarioMenuTest, TheNextDialogStartsInTheFolderOfTheLastScenario)
{
    std::filesystem::create_directories(m_home / "work");
    const auto dumps = replay(dialog("work/a.json") + "menu File \"Save Scenario\"\ndialog cancel\n"
                              "menu File \"Open Scenario\"\ndump\n");
    EXPECT_EQ(dumps[0]["dialogs"][1]["start_folder"], path("work"));
}

// One file that Open Scenario must refuse: what to put at bad.json, and the single message
// expected for it.
struct BadScenario {
    // Also becomes the suffix of the test's name through the name generator of the instantiation.
    const char* name;
    std::string text;  // "" with folder: a folder in its place
    // What the message says after the program's line and the path of the file at fault.
    std::string reason;
    // When set, a folder named bad.json is made and no text is written.
    bool folder = false;
    // The file at fault and the title of its message.
    std::string faulty = "bad.json";
    std::string title = "Kelvara";
    // Blanks written before the text: a large file is made by the test itself, since every
    // test process copies the whole table of cases when it starts.
    std::size_t leadingBlanks = 0;
    // A FIFO of that name in the home folder, written by no one (the scenario itself for
    // "bad.json").
    std::string fifo = "";
};

// gtest prints parameters through this, so a failure names the case instead of dumping its
// megabytes of text.
void PrintTo(const BadScenario& c, std::ostream* os)
{
    *os << c.name;
}

class BadScenarioMenuTest : public ScenarioMenuTest, public testing::WithParamInterface<BadScenario> {};

// dumps[0] is taken after the shaping, and dumps[1] after the refused open. Every field compared
// between them must be unchanged.
TEST_P(BadScenarioMenuTest, IsRefusedWithTheLoadMessageAndChangesNothing)
{
    const BadScenario& bad = GetParam();
    // Three setups. A folder stands in the file's place; or a file is written with the leading
    // blanks and then the text; or nothing is written here, when bad.json is to be the FIFO made
    // below.
    if (bad.folder)
        std::filesystem::create_directories(m_home / "bad.json");
    else if (bad.fifo != "bad.json")
        std::ofstream(m_home / "bad.json", std::ios::binary) << std::string(bad.leadingBlanks, ' ') << bad.text;
    // The FIFO is made after the file above, so for data_file_a_fifo the scenario exists and names
    // pipe.zir.
    if (!bad.fifo.empty())
        test_support::makeFifo(m_home / bad.fifo);
    const auto dumps = test_support::loadWithoutWaiting(path(bad.fifo), [this] {
        return replay(std::string(kShaping) + "dump surfaces\n" + dialog("bad.json") + "menu File \"Open Scenario\"\ndump surfaces\n");
    });
    // Exactly one message, from the refused open; the shaping itself must raise none.
    ASSERT_EQ(dumps[1]["messages"].size(), 1u);
    EXPECT_EQ(dumps[1]["messages"][0]["title"], bad.title);
    // The path appears twice: once in the general sentence, and once before the reason. The faulty
    // file can be a data file the scenario names, such as "." or pipe.zir, with the title
    // CORDLEAF.
    EXPECT_EQ(dumps[1]["messages"][0]["text"], "Error occurred while trying to load file: " + path(bad.faulty)
                                                   + " , please retry or check the file.\r\r" + path(bad.faulty)
                                                   + bad.reason);
    EXPECT_EQ(dumps[1]["captions"], dumps[0]["captions"]);
    EXPECT_EQ(dumps[1]["model"], dumps[0]["model"]);
    EXPECT_EQ(dumps[1]["surfaces"], dumps[0]["surfaces"]);
    EXPECT_EQ(dumps[1]["options"], dumps[0]["options"]);
    // A refused file does not enter Recent Files.
    EXPECT_EQ(recentItems(), std::vector<std::string>{"(empty)"});
}

// A scenario that reopens, with one line replaced.
std::string scenarioWith(const std::string& line, const std::string& replacement)
{
    // A scenario at 7 layers with a synthesis, as the menu reads it; each key sits on its own
    // line, so one line can be swapped.
    std::string text = "{\n  \"format\": \"Kelvara scenario\",\n  \"version\": 1,\n  \"resolution\": 7,\n"
                       "  \"ElevNode\": [0,0,482,964,1446,1928,2410,2892,0,0,0],\n"
                       "  \"ProfNode\": [0,0,482,964,1446,1928,2410,2892,0,0,0],\n"
                       "  \"ElevClick\": [0,0],\n  \"ProfClick\": [0,0],\n  \"synthesized\": true,\n"
                       "  \"lblFTyoung\": \"100\",\n  \"lblFTold\": \"200\",\n  \"lblMAXelev\": \"3000\",\n"
                       "  \"BarWidth\": 10,\n  \"ShowHorizLines\": 1,\n  \"ShowFreqDist\": 0,\n"
                       "  \"elevation_file\": \"\",\n  \"data_file\": \"\",\n  \"data_kind\": \"\"\n}\n";
    // Only the first occurrence is replaced. An empty line is found at 0 and replaced by the empty
    // string, so scenarioWith("", "") gives the plain text; a line that is not found also leaves
    // it unchanged.
    const std::size_t at = text.find(line);
    return at == std::string::npos ? text : text.replace(at, line.size(), replacement);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadScenarioMenuTest,
    testing::Values(BadScenario{"empty", "", ":1: not a JSON document"},
                    BadScenario{"blank", " \n\n", ":3: not a JSON document"},
                    BadScenario{"truncated", scenarioWith("", "").substr(0, 200), ":7: not a JSON document"},
                    BadScenario{"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ":1: not a JSON document"},
                    BadScenario{"not_an_object", "[1, 2, 3]", ": not a Kelvara scenario"},
                    BadScenario{"oversized", scenarioWith("", ""), ": file too large", false, "bad.json", "Kelvara",
                                17 * 1024 * 1024},
                    BadScenario{"folder", "", ": is a folder, not a file", true},
                    BadScenario{"resolution_nine", scenarioWith("\"resolution\": 7", "\"resolution\": 9"),
                                ": resolution must be 7 or 11"},
                    BadScenario{"node_off_the_picture", scenarioWith("[0,0,482", "[0,0,99999"),
                                ": ElevNode must hold the x of 11 nodes, each from 0 to 5784"},
                    BadScenario{"age_range_reversed", scenarioWith("\"lblFTold\": \"200\"", "\"lblFTold\": \"50\""),
                                ": lblFTyoung and lblFTold must be numbers with 0 <= young < old <= 10000"},
                    BadScenario{"red_bars_two", scenarioWith("\"ShowFreqDist\": 0,", "\"ShowFreqDist\": 0, \"ShowMeasuredBars\": 2,"),
                                ": ShowMeasuredBars must be a number from 0 to 1"},
                    BadScenario{"red_bars_text", scenarioWith("\"ShowFreqDist\": 0,", "\"ShowFreqDist\": 0, \"ShowMeasuredBars\": \"on\","),
                                ": ShowMeasuredBars must be a number from 0 to 1"},
                    BadScenario{"data_file_a_folder", scenarioWith("\"data_file\": \"\",\n  \"data_kind\": \"\"",
                                                                   "\"data_file\": \".\",\n  \"data_kind\": \"cl\""),
                                ": is a folder, not a file", false, ".", "CORDLEAF"},
                    BadScenario{"a_fifo", "", ": is not a regular file", false, "bad.json", "Kelvara", 0, "bad.json"},
                    BadScenario{"data_file_a_fifo", scenarioWith("\"data_file\": \"\",\n  \"data_kind\": \"\"",
                                                                 "\"data_file\": \"pipe.zir\",\n  \"data_kind\": \"cl\""),
                                ": is not a regular file", false, "pipe.zir", "CORDLEAF", 0, "pipe.zir"},
                    BadScenario{"number_overflow", scenarioWith("\"BarWidth\": 10", "\"BarWidth\": 1e400"),
                                ": a number beyond the range of the program's numbers"},
                    BadScenario{"number_overflow_unknown_key", scenarioWith("\"version\": 1,", "\"version\": 1, \"later\": 1e400,"),
                                ": a number beyond the range of the program's numbers"},
                    BadScenario{"path_with_nul", scenarioWith("\"data_file\": \"\",\n  \"data_kind\": \"\"",
                                                              "\"data_file\": \"" + kShare + "/pop-207.zir\\u0000-no-such-file\",\n"
                                                              "  \"data_kind\": \"cl\""),
                                ": data_file holds a NUL character"}),
    [](const testing::TestParamInfo<BadScenario>& info) { return std::string(info.param.name); });

// The red bars are on before the open. A file without their key must turn them off rather than
// keep the session's choice.
TEST_F(ScenarioMenuTest, AFileWithoutTheRedBarsKeyOpensWithThemOff)
{
    std::ofstream(m_home / "plain.json") << scenarioWith("", "");
    // Opening Options after the file makes the dump show the dialog's checkbox as the scenario
    // left it.
    const auto dumps = replay("options chkMeasuredBars=1 ok\n" + dialog("plain.json") + "menu File \"Open Scenario\"\nmenu Options\ndump\n");
    EXPECT_TRUE(dumps[0]["messages"].empty());
    EXPECT_FALSE(dumps[0]["options"]["chkMeasuredBars"]);
    EXPECT_EQ(recentItems(), std::vector<std::string>{path("plain.json")});
}

// Before the two reopenings the list is ages.gra, sample.apa, hills.csv, kept.json. Reopening
// kept.json moves it to the front: kept, ages, sample, hills. Reopening sample.apa then gives
// sample, kept, ages, hills. An entry moves up and is never listed twice.
TEST_F(ScenarioMenuTest, RecentFilesListsWhatWasOpenedNewestFirstAndReopensIt)
{
    std::filesystem::copy_file(joinPath(kShare, "gurktal.csv"), m_home / "hills.csv");
    std::filesystem::copy_file(joinPath(kShare, "demo-apatite.apa"), m_home / "sample.apa");
    std::filesystem::copy_file(joinPath(kShare, "demo-ages.gra"), m_home / "ages.gra");
    // dumps[0] comes after the four loads, dumps[1] after reopening kept.json, and dumps[2] after
    // reopening sample.apa; the click between them changes the synthesis.
    const auto dumps = replay(std::string(kShaping) + dialog("kept.json") + "menu File \"Save Scenario\"\n"
                              + dialog("hills.csv") + "menu File \"Load Elevation File\"\n" + dialog("sample.apa")
                              + "menu File \"Load CL Data File\"\n" + dialog("ages.gra")
                              + "menu File Import \"Import CL Age File\"\ndump surfaces\n"
                              "click pictProf 300 300\n"
                              "menu File \"Recent Files\" \"" + path("kept.json") + "\"\ndump surfaces\n"
                              "menu File \"Recent Files\" \"" + path("sample.apa") + "\"\ndump\n");
    EXPECT_TRUE(dumps[2]["messages"].empty());
    // The scenario's own sample replaced the imported one; reopening the data file takes it again.
    EXPECT_EQ(dumps[2]["captions"]["lblDATfile"], path("sample.apa"));
    EXPECT_EQ(recentItems(),
              (std::vector<std::string>{path("sample.apa"), path("kept.json"), path("ages.gra"), path("hills.csv")}));
    // The model is the same object in shown() and in the dump; the size of 100 shows SyntAge was
    // dumped in full.
    EXPECT_EQ(shown(dumps[1])["model"]["SyntAge"].size(), 100u);
    // The scenario brought back the synthesis the click had changed.
    EXPECT_EQ(dumps[1]["model"]["SyntAge"], replay(std::string(kShaping) + "dump\n")[0]["model"]["SyntAge"]);
}

TEST_F(ScenarioMenuTest, AnEntryThatNoLongerLoadsShowsItsMessageAndLeavesTheList)
{
    std::filesystem::copy_file(joinPath(kShare, "demo-apatite.apa"), m_home / "sample.apa");
    // Three entries, newest first, all loading at this point.
    const auto before = replay(dialog("b.json") + "menu File \"Save Scenario\"\n" + dialog("a.json")
                               + "menu File \"Save Scenario\"\n" + dialog("sample.apa")
                               + "menu File \"Load CL Data File\"\ndump surfaces\n");
    ASSERT_EQ(recentItems(), (std::vector<std::string>{path("sample.apa"), path("a.json"), path("b.json")}));
    // Each entry is broken differently: one file is gone, one is not JSON, and one holds a number
    // a double cannot hold.
    std::filesystem::remove(m_home / "sample.apa");
    std::ofstream(m_home / "a.json") << "{ broken";
    // A number beyond the range of a double once ended the program.
    std::ofstream(m_home / "b.json") << scenarioWith("\"BarWidth\": 10", "\"BarWidth\": 1e400");
    // continueReplay keeps the session, so its list and state are those checked above.
    const auto after = continueReplay("menu File \"Recent Files\" \"" + path("sample.apa") + "\"\n"
                                      "menu File \"Recent Files\" \"" + path("a.json") + "\"\n"
                                      "menu File \"Recent Files\" \"" + path("b.json") + "\"\ndump surfaces\n");
    const auto& messages = after[0]["messages"];
    ASSERT_EQ(messages.size(), 3u);
    // A data file's message has the CORDLEAF title, and a scenario's message has Kelvara.
    EXPECT_EQ(messages[0]["title"], "CORDLEAF");
    EXPECT_EQ(messages[0]["text"], "Error occurred while trying to load file: " + path("sample.apa")
                                       + " , please retry or check the file.\r\r" + path("sample.apa") + ": file not found");
    EXPECT_EQ(messages[1]["title"], "Kelvara");
    EXPECT_EQ(messages[1]["text"], "Error occurred while trying to load file: " + path("a.json")
                                       + " , please retry or check the file.\r\r" + path("a.json")
                                       + ":1: not a JSON document");
    EXPECT_EQ(messages[2]["text"], "Error occurred while trying to load file: " + path("b.json")
                                       + " , please retry or check the file.\r\r" + path("b.json")
                                       + ": a number beyond the range of the program's numbers");
    // Each entry that failed is dropped, leaving only the placeholder.
    EXPECT_EQ(recentItems(), std::vector<std::string>{"(empty)"});
    EXPECT_EQ(after[0]["captions"], before[0]["captions"]);
    EXPECT_EQ(after[0]["model"], before[0]["model"]);
    EXPECT_EQ(after[0]["surfaces"], before[0]["surfaces"]);
}

// A name that is not UTF-8 is listed as it shows in Windows-1252 and still reopens its file.
TEST_F(ScenarioMenuTest, AScenarioNamedInWindows1252IsListedAsUtf8AndReopens)
{
    // The name holds a byte that is not valid UTF-8.
    const auto saved = replay(std::string(kShaping) + dialog("Szen\xE4rio.json") + "menu File \"Save Scenario\"\ndump\n");
    EXPECT_TRUE(saved[0]["messages"].empty());
    // The caption shows the UTF-8 form of that byte read as Windows-1252.
    EXPECT_EQ(recentItems(), std::vector<std::string>{path("Szen\xC3\xA4rio.json")});
    EXPECT_TRUE(saved[0]["menus"][path("Szen\xC3\xA4rio.json")]["enabled"]);
    const auto reopened = continueReplay("click pictElev 500 500\nmenu File \"Recent Files\" \""
                                         + path("Szen\xC3\xA4rio.json") + "\"\ndump\n");
    EXPECT_TRUE(reopened[0]["messages"].empty());
    EXPECT_EQ(reopened[0]["model"], saved[0]["model"]);
    // The stored entry keeps the original bytes, which is why reopening through the UTF-8 caption
    // found the file.
    EXPECT_EQ(m_session->form.recentFiles.entries().at(0).path, path("Szen\xE4rio.json"));
}

TEST_F(ScenarioMenuTest, TheReplayNeverTouchesTheConfigFolder)
{
    // setenv changes the whole test process, so it is undone at the end.
    setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    replay(dialog("a.json") + "menu File \"Save Scenario\"\n" + dialog("a.json") + "menu File \"Open Scenario\"\ndump\n");
    EXPECT_EQ(recentItems(), std::vector<std::string>{path("a.json")});
    // Neither the given config folder nor the default ~/.config may appear, so a replay keeps its
    // list only in memory.
    EXPECT_FALSE(std::filesystem::exists(m_home / "config"));
    EXPECT_FALSE(std::filesystem::exists(m_home / ".config"));
    unsetenv("XDG_CONFIG_HOME");
}


// A desktop window keeps the list in its file: start-up reads what it can use of it, and every
// change writes it again.
class KeptRecentFilesTest : public ReplayTest {
protected:
    // The test points the workspace at this file itself, inside the home folder, through
    // RecentFilesPath.
    std::string listPath() const { return (m_home / "config" / "kelvara" / "recent-files").string(); }

    void writeList(const std::string& text) const
    {
        std::filesystem::create_directories(m_home / "config" / "kelvara");
        // Binary, so byte tables and line ends reach the file exactly as given.
        std::ofstream(listPath(), std::ios::binary) << text;
    }

};

TEST_F(KeptRecentFilesTest, StartUpShowsTheKeptListAndChangesWriteItAgain)
{
    // One entry per line: a kind, a tab, then the path.
    writeList("scenario\t/old/a.json\ncl\t/old/b.zir\n");
    Workspace workspace;
    workspace.RecentFilesPath = listPath();
    RecordingHost host;
    // A window built directly instead of through a replay session, so that it reads and writes the
    // list at RecentFilesPath.
    MainForm form(workspace, host);
    form.startUp(programFolder());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(recentCaptions(form), (std::vector<std::string>{"/old/a.json", "/old/b.zir"}));

    const std::string saved = (m_home / "new.json").string();
    host.queueDialogAnswer(saved);
    ASSERT_TRUE(form.chooseMenu({"File", "Save Scenario"}));
    // The save writes the whole list again at once, with the new entry in front.
    EXPECT_EQ(readRecentFiles(listPath()).entries(),
              (std::vector<RecentFile>{{"scenario", saved}, {"scenario", "/old/a.json"}, {"cl", "/old/b.zir"}}));
    // /old/b.zir does not exist, so choosing it raises one message and removes it from the file as
    // well.
    ASSERT_TRUE(form.chooseMenu({"File", "Recent Files", "/old/b.zir"}));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(readRecentFiles(listPath()).entries(),
              (std::vector<RecentFile>{{"scenario", saved}, {"scenario", "/old/a.json"}}));
}

struct BrokenList {
    const char* name;
    std::string text;
    // Letters written after the first line, for a large list made when the test runs.
    std::size_t filler = 0;
};

void PrintTo(const BrokenList& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenListTest : public KeptRecentFilesTest, public testing::WithParamInterface<BrokenList> {};

// The window with a broken list must start exactly as one with no list path at all: the same
// messages and the same form state.
TEST_P(BrokenListTest, StartsAsWithoutAListAndSilently)
{
    // For the oversized case: a valid first line, then 1048576 letters x and a final newline.
    writeList(GetParam().text + std::string(GetParam().filler, 'x') + (GetParam().filler ? "\n" : ""));
    Workspace workspace;
    workspace.RecentFilesPath = listPath();
    RecordingHost host;
    MainForm form(workspace, host);
    form.startUp(programFolder());

    // A default Workspace, which leaves RecentFilesPath unset.
    Workspace plainShared;
    RecordingHost plainHost;
    MainForm plain(plainShared, plainHost);
    plain.startUp(programFolder());
    EXPECT_EQ(host.messages, plainHost.messages);
    EXPECT_EQ(recentCaptions(form), std::vector<std::string>{"(empty)"});
    nlohmann::json state = formJson(form);
    nlohmann::json plainState = formJson(plain);
    EXPECT_EQ(state, plainState);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenListTest,
    testing::Values(BrokenList{"empty", ""}, BrokenList{"garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\t\n\xff\xfe", 14)},
                    BrokenList{"unknown_kinds", "picture\t/a.png\nmovie\t/b.mp4\n"},
                    BrokenList{"no_tabs", "/a.json\n/b.zir\n"},
                    BrokenList{"oversized", "scenario\t/a.json\n", 1024 * 1024}),
    [](const testing::TestParamInfo<BrokenList>& info) { return std::string(info.param.name); });

// A folder at the list's path: start-up must pass over it without a message, and writing to it
// later must not raise one either.
TEST_F(KeptRecentFilesTest, AListInAFolderInPlaceOfItsFileIsPassedOver)
{
    std::filesystem::create_directories(listPath());
    Workspace workspace;
    workspace.RecentFilesPath = listPath();
    RecordingHost host;
    MainForm form(workspace, host);
    form.startUp(programFolder());
    host.queueDialogAnswer((m_home / "a.json").string());
    ASSERT_TRUE(form.chooseMenu({"File", "Save Scenario"}));
    // The list cannot be written there, but this run still has it.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(recentCaptions(form), std::vector<std::string>{(m_home / "a.json").string()});
}

}  // namespace
}  // namespace kelvara
