/*
 * Tests the Track-Count Simulation panel through replayed scripts and, where the script alone is
 * not enough, through the live session. kShown starts the app, clicks the elevation plot to make
 * the first synthesis, and opens the panel from the Analysis menu. The tests cover several
 * behaviours: the panel's start state and show/hide toggling, the fields that mirror each other,
 * and the simulated column and point. They also cover reproducibility of the simulated sample,
 * refusal of bad input without side effects, the save/load round trip, and saves that are
 * cancelled or fail.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "analysis/sample_peaks.h"
#include "app/track_count_actions.h"
#include "data/age_summary.h"
#include "data/measured_ages.h"
#include "platform/numbers.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using TrackCountWindowTest = ReplayTest;

// The click on the elevation plot is what creates the synthetic age distribution that the panel
// needs.
const std::string kShown = "start\nclick pictElev 2892 10\nmenu Analysis \"Track-Count Simulation\"\n";
// Both columns list the same statistics in the same row order, so row i of one can be compared
// with row i of the other.
const char* const kSimulatedColumn[] = {"lblSimN", "lblSimMean", "lblSimSD", "lblSimSkew", "lblSimKurt", "lblSimDisp",
                                        "lblSimKhi"};
const char* const kMeasuredColumn[] = {"lblDATn", "lblDATmean", "lblDATsd", "lblDATskew", "lblDATkurt", "lblDATdisp",
                                       "lblDATkhi"};

// Each matching circle adds true, which counts as 1, to the total.
std::size_t circlesOfColor(const nlohmann::json& surface, const std::string& color)
{
    std::size_t count = 0;
    for (const auto& operation : surface["operations"])
        count += operation["op"] == "circle" && operation["color"] == color;
    return count;
}

TEST_F(TrackCountWindowTest, TheBandsFieldsKeepTheirStartStateUntilThePanelIsShown)
{
    // Pressing cmdAddNoise before the panel was ever shown must not fill it. Text1 and Label11
    // still show their own names, and the other boxes stay disabled.
    const auto d = replay("start\npress cmdAddNoise\ndump\n").at(0);
    const std::pair<const char*, const char*> boxes[]
        = {{"Text1", "Text1"}, {"Text2", "30"}, {"Text3", "0.5"}, {"Text4", "50"}, {"Text6", "50"}};
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(d["controls"][box]["text"], text) << box;
    for (const char* box : {"Text2", "Text3", "Text4", "Text6"})
        EXPECT_FALSE(d["controls"][box]["enabled"]) << box;
    EXPECT_EQ(d["captions"]["Label11"], "Label11");
    EXPECT_FALSE(d["menus"]["Track-Count Simulation"]["checked"]);
    EXPECT_FALSE(d["tracks"]["shown"]);
    EXPECT_TRUE(d["tracks"]["sample"].is_null());
}

TEST_F(TrackCountWindowTest, TheMenuItemShowsThePanelAndHidesItAgain)
{
    // Sequence: a dump with the panel shown, then a dump after hiding it. After cmdAddNoise the
    // menu is toggled twice more before the third dump.
    const auto d = replay(kShown + "dump\nmenu Analysis \"Track-Count Simulation\"\ndump\npress cmdAddNoise\n"
                                   "menu Analysis \"Track-Count Simulation\"\nmenu Analysis \"Track-Count Simulation\"\n"
                                   "dump\n");
    EXPECT_EQ(d[0]["window_height"], kWindowHeightWithTrackPanel);
    EXPECT_TRUE(d[0]["menus"]["Track-Count Simulation"]["checked"]);
    EXPECT_TRUE(d[0]["tracks"]["shown"]);
    for (const char* name : {"Text4", "Text6", "lblRizsa(22)", "lblRizsa(23)", "lblRizsa(24)", "lblRizsa(27)"})
        EXPECT_TRUE(d[0]["controls"][name]["enabled"]) << name;
    // The mean of the default synthetic ages 101..200, and the expected counts of the defaults.
    EXPECT_EQ(d[0]["controls"]["Text1"]["text"], "150.5");
    EXPECT_FALSE(d[0]["controls"]["Text1"]["enabled"]);
    const MainForm& form = m_session->form;
    // The expected counts are recomputed from a default TrackCountModel and the session's
    // synthetic ages, then formatted with the same masks the panel uses.
    const CountsOverview overview = countsOverview(TrackCountModel{}, form.workspace.syntheticAges(), form.workspace.settings,
                                                   form.workspace.constants);
    EXPECT_EQ(d[0]["controls"]["Text2"]["text"], formatMask(overview.averageNs, "0.0"));
    EXPECT_EQ(d[0]["controls"]["Text3"]["text"], formatMask(overview.ratio, "0.00"));

    EXPECT_EQ(d[1]["window_height"], 6940);
    EXPECT_FALSE(d[1]["menus"]["Track-Count Simulation"]["checked"]);
    EXPECT_FALSE(d[1]["controls"]["Text4"]["enabled"]);
    // After cmdAddNoise and the two extra toggles, the expected height is 8270.
    EXPECT_EQ(d[2]["window_height"], 8270);
}

TEST_F(TrackCountWindowTest, TheBandsVariationsAreThePanelsOneValueInTwoPlaces)
{
    // Text4 and txtVCsquares show one value, as do txtVCuranium and Text6. Typing in either box of
    // a pair updates the other.
    const auto d = replay(kShown + "text Text4 70\ntext txtVCuranium 30\ndump\ntext txtUranium 600\ndump\n");
    EXPECT_EQ(d[0]["controls"]["txtVCsquares"]["text"], "70");
    EXPECT_EQ(d[0]["controls"]["Text6"]["text"], "30");
    // Twice the uranium, twice the expected counts; the ratio stays.
    EXPECT_NEAR(std::stod(d[1]["controls"]["Text2"]["text"].get<std::string>()),
                2 * std::stod(d[0]["controls"]["Text2"]["text"].get<std::string>()), 0.1);
    EXPECT_EQ(d[1]["controls"]["Text3"]["text"], d[0]["controls"]["Text3"]["text"]);
}

TEST_F(TrackCountWindowTest, SimulatingShowsAThirdColumnAndAThirdPoint)
{
    // Three dumps: before simulating, after simulating, and after hiding the panel.
    const auto d = replay(kShown + "dump surfaces\npress cmdSimulate\ndump surfaces\n"
                                   "menu Analysis \"Track-Count Simulation\"\ndump surfaces\n");
    // A magenta circle on pictRethati marks the simulated sample; before simulating there is none.
    EXPECT_EQ(circlesOfColor(d[0]["surfaces"]["pictRethati"], "#ff00ff"), 0u);
    EXPECT_FALSE(d[0]["controls"]["cmdSaveSim"]["enabled"]);

    const auto& after = d[1];
    ASSERT_FALSE(after["tracks"]["sample"].is_null());
    // The default crystal count is 40, which Label11 repeats below.
    EXPECT_EQ(after["tracks"]["sample"]["ngrain"], 40);
    EXPECT_TRUE(after["controls"]["cmdSaveSim"]["enabled"]);
    EXPECT_EQ(circlesOfColor(after["surfaces"]["pictRethati"], "#ff00ff"), 1u);
    // rfind with position 0 returns 0 only when the caption starts with the given text.
    EXPECT_EQ(after["captions"]["Label11"].get<std::string>().rfind("40 crystals counted: ", 0), 0u);
    // The column is the measured-data computation of the simulated sample.
    MeasuredData sample = *m_session->form.tracks.sample();
    // The panel's column must match CALCnumbersDAT run on its own sample with the session settings
    // and default age constants.
    const MeasuredCaptions captions = CALCnumbersDAT(sample, m_session->workspace.settings, AgeConstants{}).captions;
    EXPECT_EQ(after["captions"]["lblSimN"], captions.lblDATn);
    EXPECT_EQ(after["captions"]["lblSimMean"], captions.lblDATmean);
    EXPECT_EQ(after["captions"]["lblSimKhi"], captions.lblDATkhi);
    // The counted sample's peaks, as the comparison window would fit them to a measured one.
    const auto data = peakDataOf(sample, m_session->workspace.settings, AgeConstants{}, "the simulated sample");
    ASSERT_TRUE(data);
    // Peaks are fitted with default, empty options.
    const auto peaks = fitSamplePeaks(data.value(), {});
    ASSERT_TRUE(peaks);
    EXPECT_EQ(after["captions"]["lblSimPeaks"], peaksSummary(peaks.value()));
    EXPECT_EQ(after["captions"]["lblSimPeaks"].get<std::string>().rfind("Peaks (k = ", 0), 0u);
    // Hidden with the panel; the sample stays.
    EXPECT_EQ(circlesOfColor(d[2]["surfaces"]["pictRethati"], "#ff00ff"), 0u);
    // Hiding the panel removes the point, but the sample itself is kept unchanged.
    EXPECT_EQ(d[2]["tracks"]["sample"], after["tracks"]["sample"]);
}

TEST_F(TrackCountWindowTest, ALargeSampleCentresOnTheSyntheticAges)
{
    // 300 crystals is the largest count accepted, per the bad-input cases below.
    replay(kShown + "text txtCrystals 300\ntext txtUranium 1000\ntext txtSquares 50\npress cmdSimulate\n");
    const TrackCountPanel& panel = m_session->form.tracks;
    ASSERT_TRUE(panel.sample());
    ASSERT_TRUE(panel.statistics().MeasMean);
    // 300 crystals from ages 101..200 (mean 150.5, s.d. 29) with about 3 % counting error each.
    EXPECT_NEAR(*panel.statistics().MeasMean, 150.5, 6);
    EXPECT_NEAR(*panel.statistics().MeasSD, 29.6, 4);
    std::vector<double> ages = measuredAges(*panel.sample());
    EXPECT_EQ(ages.size(), 300u);
    // These bounds allow for counting error around ages that span 101..200.
    EXPECT_GT(*std::min_element(ages.begin(), ages.end()), 80);
    EXPECT_LT(*std::max_element(ages.begin(), ages.end()), 230);
}

TEST_F(TrackCountWindowTest, TheSameActionsCountTheSameSample)
{
    // Each run replays two simulations. Equal snapshots across runs show that the counted sample
    // depends only on the script.
    const std::string script = kShown + "press cmdSimulate\npress cmdSimulate\ndump\n";
    const auto first = replay(script).at(0);
    const auto second = replay(script).at(0);
    EXPECT_EQ(first["tracks"], second["tracks"]);
    EXPECT_EQ(first["captions"]["lblSimMean"], second["captions"]["lblSimMean"]);
}

// One refused entry: the box, the text typed into it, and the exact message expected.
struct BadInput {
    const char* box;
    const char* text;
    const char* message;
};

// Lets gtest print a parameter as box=text in test names and failure output.
void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.box << "=" << input.text;
}

class TrackCountBadInputTest : public ReplayTest, public testing::WithParamInterface<BadInput> {};

TEST_P(TrackCountBadInputTest, IsRefusedWithAMessageAndChangesNothing)
{
    const BadInput& input = GetParam();
    // A first valid simulation gives the baseline d[0]. The bad value is then entered and
    // simulation pressed again, so d[1] must match d[0] apart from the single message.
    const auto d = replay(kShown + "press cmdSimulate\ndump surfaces\ntext " + input.box + " " + input.text
                          + "\npress cmdSimulate\ndump surfaces\n");
    ASSERT_EQ(d[1]["messages"].size(), 1u);
    EXPECT_EQ(d[1]["messages"][0]["text"], input.message);
    EXPECT_EQ(d[1]["messages"][0]["title"], "Kelvara");
    EXPECT_EQ(d[1]["tracks"], d[0]["tracks"]);
    EXPECT_EQ(d[1]["surfaces"]["pictRethati"], d[0]["surfaces"]["pictRethati"]);
    for (const char* label : kSimulatedColumn)
        EXPECT_EQ(d[1]["captions"][label], d[0]["captions"][label]) << label;
    EXPECT_EQ(d[1]["captions"]["Label11"], d[0]["captions"]["Label11"]);
}

// The first three cases are non-numeric text. The rest test ranges: crystals must be a whole
// number from 1 to 300, uranium above 0 and at most 10000, grid squares from 1 to 10000, the
// variation boxes from 0 to 200 %, and the one-to-one age from 0.001 to 10000.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TrackCountBadInputTest,
    testing::Values(
        BadInput{"txtCrystals", "abc", "The value of \"Crystals:\" must be a number."},
        BadInput{"txtUranium", "\"\"", "The value of \"Uranium [ppm]:\" must be a number."},
        BadInput{"txtExtraPoisson", "5x", "The value of \"Extra-Poissonal Error [%]:\" must be a number."},
        BadInput{"txtCrystals", "0", "The number of crystals must be a whole number from 1 to 300."},
        BadInput{"txtCrystals", "301", "The number of crystals must be a whole number from 1 to 300."},
        BadInput{"txtCrystals", "12.5", "The number of crystals must be a whole number from 1 to 300."},
        BadInput{"txtUranium", "-1", "The uranium content must be above 0 and at most 10000 ppm."},
        BadInput{"txtSquares", "1e9", "The number of grid squares must be from 1 to 10000."},
        BadInput{"Text6", "250",
                 "The coefficients of variation and the extra-Poissonal error must be from 0 to 200 %."},
        BadInput{"txtOneToOneAge", "0",
                 "The one-to-one age of the irradiation must be from 0.001 to 10000 Ma."}));

TEST_F(TrackCountWindowTest, NothingIsSimulatedBeforeTheFirstSynthesis)
{
    // Without the plot click there is no synthesis, so simulating is refused and Text1 stays empty
    // rather than showing its start text.
    const auto d = replay("start\nmenu Analysis \"Track-Count Simulation\"\npress cmdSimulate\ndump\n").at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0]["text"], "There is no synthetic age distribution yet: click on a plot to start.");
    EXPECT_TRUE(d["tracks"]["sample"].is_null());
    EXPECT_EQ(d["controls"]["Text1"]["text"], "");
}

TEST_F(TrackCountWindowTest, TheSavedSampleLoadsBackUnchanged)
{
    const std::string path = (m_home / "simulated.zir").string();
    // Each `dialog` command answers the next file dialog, so the path is given before the press
    // that opens the dialog.
    const auto d = replay(kShown + "text txtExtraPoisson 10\npress cmdSimulate\ndialog \"" + path
                          + "\"\npress cmdSaveSim\ndump\ndialog \"" + path + "\"\nmenu File \"Load CL Data File\"\ndump\n");
    ASSERT_TRUE(d[0]["messages"].empty());
    EXPECT_EQ(d[0]["captions"]["Label11"], "Saved as simulated.zir.");
    ASSERT_EQ(d[0]["dialogs"].size(), 1u);
    EXPECT_EQ(d[0]["dialogs"][0]["kind"], "save");
    // The save dialog offers all files first and zircon files second.
    EXPECT_EQ(d[0]["dialogs"][0]["filter"], "All Files (*.*)|*.*|Zircon Files (*.zir)|*.zir");

    ASSERT_TRUE(d[1]["messages"].empty()) << d[1]["messages"].dump();
    // After loading the saved file, the measured column must equal the simulated one row by row.
    for (std::size_t row = 0; row < std::size(kSimulatedColumn); ++row)
        EXPECT_EQ(d[1]["captions"][kMeasuredColumn[row]], d[1]["captions"][kSimulatedColumn[row]]) << row;
    const MeasuredData& simulated = *m_session->form.tracks.sample();
    const MeasuredData& loaded = m_session->workspace.sample;
    ASSERT_EQ(loaded.Ngrain, simulated.Ngrain);
    // Grains are indexed from 1 to Ngrain, so index 0 is not compared.
    for (int grain = 1; grain <= simulated.Ngrain; ++grain) {
        const auto index = static_cast<std::size_t>(grain);
        EXPECT_EQ(loaded.DATns[index], simulated.DATns[index]) << grain;
        EXPECT_EQ(loaded.DATni[index], simulated.DATni[index]) << grain;
        EXPECT_EQ(loaded.DATsq[index], simulated.DATsq[index]) << grain;
        EXPECT_EQ(loaded.DATage[index], simulated.DATage[index]) << grain;
    }
    EXPECT_EQ(loaded.DATzeta, simulated.DATzeta);
    EXPECT_EQ(loaded.DATrhoD, simulated.DATrhoD);
}

TEST_F(TrackCountWindowTest, ACancelledOrFailedSaveKeepsTheOutcomeLine)
{
    // A directory and a FIFO, each named like a .zir file, make the save fail without being an
    // ordinary file.
    std::filesystem::create_directories(m_home / "folder.zir");
    const std::string fifo = (m_home / "pipe.zir").string();
    // mkfifo returns 0 on success; 0600 limits the pipe to its owner.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Four dumps: after simulating, after a cancelled save, after saving onto the directory, and
    // after saving onto the FIFO.
    const auto d = replay(kShown + "press cmdSimulate\ndump\ndialog cancel\npress cmdSaveSim\ndump\ndialog \""
                          + (m_home / "folder.zir").string() + "\"\npress cmdSaveSim\ndump\ndialog \"" + fifo
                          + "\"\npress cmdSaveSim\ndump\n");
    // A cancelled dialog shows no message and leaves the outcome line as it was.
    EXPECT_TRUE(d[1]["messages"].empty());
    EXPECT_EQ(d[1]["captions"]["Label11"], d[0]["captions"]["Label11"]);
    ASSERT_EQ(d[2]["messages"].size(), 1u);
    // Unlike the load message, the save message carries no second line of detail.
    EXPECT_EQ(d[2]["messages"][0]["text"], "Error occurred while trying to save file: " + (m_home / "folder.zir").string()
                                               + " , please retry or check the file.");
    EXPECT_EQ(d[2]["captions"]["Label11"], d[0]["captions"]["Label11"]);
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "folder.zir"));
    // What is not a regular file is never replaced.
    ASSERT_EQ(d[3]["messages"].size(), 1u);
    EXPECT_EQ(d[3]["messages"][0]["text"], "Error occurred while trying to save file: " + fifo
                                               + " , please retry or check the file.");
    // The FIFO must still exist as a FIFO after the refused save.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace kelvara
