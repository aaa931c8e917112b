/*
 * Tests the envelope that Command2 computes over repeated runs of the checked degradations (random
 * selection of crystals, added error) on a synthetic sample. The envelope appears as bands and
 * medians on pictDist, as a cloud of points on pictRethati and as three range captions. Scripts
 * are built from kBand and kBoth, and the dumps they produce are checked by counting drawing
 * operations of one kind and colour and by comparing the positions of the first and last
 * operations of a colour. The tests cover when the button is enabled, that results repeat from run
 * to run, refused input, which changes clear the envelope, and that showEnvelope refuses a result
 * whose inputs no longer match the window.
 */
#include <algorithm>
#include <ostream>

#include "app/envelope_controls.h"
#include "platform/numbers.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using EnvelopeWindowTest = ReplayTest;

// Starts a session, synthesizes with a click on the elevation picture and presses cmdAddNoise;
// both degradations are left unchecked.
const std::string kBand = "start\nclick pictElev 2892 10\npress cmdAddNoise\n";
// Both degradations, 60 crystals with a 5 % error, 200 runs.
const std::string kBoth = kBand
    + "check chkRandom 1\ncheck chkAddErr 1\ntext txtNrandSel 60\ntext txtEnvRuns 200\n";
// The colours used by the envelope's bands, medians and cloud and by the synthetic bars, by which
// drawing operations are told apart in surface dumps.
const char* const kBandColor = "#ccdeff";
const char* const kMedianColor = "#7090d8";
const char* const kCloudColor = "#b0c4ec";
const char* const kBarColor = "#0000ff";

// Counts the operations of one kind in one colour; an operation without a colour counts as "", so
// it never matches a named colour.
std::size_t countOps(const nlohmann::json& surface, const std::string& op, const std::string& color)
{
    const auto& operations = surface["operations"];
    return static_cast<std::size_t>(std::count_if(operations.begin(), operations.end(), [&](const nlohmann::json& o) {
        return o["op"] == op && o.value("color", "") == color;
    }));
}

// Index of the first operation in the colour, or the number of operations.
std::size_t firstOp(const nlohmann::json& surface, const std::string& color)
{
    const auto& operations = surface["operations"];
    const auto found = std::find_if(operations.begin(), operations.end(),
                                    [&](const nlohmann::json& o) { return o.value("color", "") == color; });
    return static_cast<std::size_t>(found - operations.begin());
}

// Index of the last operation in the colour, or 0 when there is none.
std::size_t lastOp(const nlohmann::json& surface, const std::string& color)
{
    std::size_t last = 0;
    const auto& operations = surface["operations"];
    for (std::size_t index = 0; index < operations.size(); ++index)
        if (operations[index].value("color", "") == color)
            last = index;
    return last;
}

// With no envelope: the envelope entry is null, the three range captions are empty and, when the
// dump carries surfaces, no band lines or cloud circles are drawn.
void expectNoEnvelope(const nlohmann::json& dump)
{
    EXPECT_TRUE(dump["envelope"].is_null());
    for (const char* row : {"lblEnvMean", "lblEnvSkew", "lblEnvKurt"})
        EXPECT_EQ(dump["captions"][row], "") << row;
    if (dump.contains("surfaces")) {
        EXPECT_EQ(countOps(dump["surfaces"]["pictDist"], "line", kBandColor), 0u);
        EXPECT_EQ(countOps(dump["surfaces"]["pictRethati"], "circle", kCloudColor), 0u);
    }
}

TEST_F(EnvelopeWindowTest, TheButtonAndRunsFieldFollowTheCheckedDegradations)
{
    // Dumps taken with only the band on, with selection on, with error on and selection off, and
    // with both off.
    const auto d = replay(kBand
                          + "dump\ncheck chkRandom 1\ndump\ncheck chkAddErr 1\ncheck chkRandom 0\ndump\n"
                            "check chkAddErr 0\ndump\n");
    // The runs field and its label must share the button's enabled state; the lambda returns that
    // state.
    const auto enabled = [](const nlohmann::json& dump) {
        const bool button = dump["controls"]["Command2"]["enabled"];
        EXPECT_EQ(dump["controls"]["txtEnvRuns"]["enabled"], button);
        EXPECT_EQ(dump["controls"]["lblEnvRuns"]["enabled"], button);
        return button;
    };
    EXPECT_FALSE(enabled(d[0]));
    // The runs field starts at 1000.
    EXPECT_EQ(d[0]["controls"]["txtEnvRuns"]["text"], "1000");
    EXPECT_EQ(d[0]["captions"]["lblEnvRuns"], "Runs:");
    EXPECT_TRUE(enabled(d[1]));
    EXPECT_TRUE(enabled(d[2]));
    EXPECT_FALSE(enabled(d[3]));
    expectNoEnvelope(d[3]);

    // With no degradation checked, typing into the runs field and pressing the button are both
    // ignored and recorded in that order.
    const auto ignored = replay(kBand + "text txtEnvRuns 50\npress Command2\ndump\n").at(0);
    EXPECT_EQ(ignored["ignored"], nlohmann::json::array({"txtEnvRuns", "Command2"}));
}

TEST_F(EnvelopeWindowTest, ShowsBandsCloudAndRangesAndLeavesTheSampleAlone)
{
    // Dumps with surfaces just before and just after the press.
    const auto d = replay(kBoth + "dump surfaces\npress Command2\ndump surfaces\n");
    const auto& before = d[0];
    const auto& after = d[1];
    ASSERT_TRUE(after["envelope"].is_object());
    const auto& envelope = after["envelope"];
    EXPECT_EQ(envelope["runs"], 200);
    // One band entry per bar (10) and one cloud point per run (200).
    EXPECT_EQ(envelope["bars"].size(), 10u);
    EXPECT_EQ(envelope["pearson_cloud"].size(), 200u);
    EXPECT_EQ(after["messages"].size(), 0u);
    // The working set, its statistics and the sample points stay as they were.
    EXPECT_EQ(after["model"], before["model"]);
    for (const char* label : {"lblSynN", "lblSynMean", "lblSynSkew", "lblSynKurt", "lblBARside"})
        EXPECT_EQ(after["captions"][label], before["captions"][label]) << label;

    // Formats the lower and upper bound of one statistic with the mask used by its caption and
    // joins them with the caption's separator.
    const auto range = [&](const char* key, const char* mask) {
        return formatMask(envelope[key]["lo"].get<double>(), mask) + " \xE2\x80\x93 "
            + formatMask(envelope[key]["hi"].get<double>(), mask);
    };
    EXPECT_EQ(after["captions"]["lblEnvMean"], "Mean age 5\xE2\x80\x93" "95 %: " + range("mean", "0.0"));
    EXPECT_EQ(after["captions"]["lblEnvSkew"], "Skewness 5\xE2\x80\x93" "95 %: " + range("skew", "0.00"));
    EXPECT_EQ(after["captions"]["lblEnvKurt"], "Kurtosis 5\xE2\x80\x93" "95 %: " + range("kurt", "0.00"));

    // Bands and medians under the bars; the bars themselves unchanged.
    const auto& dist = after["surfaces"]["pictDist"];
    const std::size_t boxes = countOps(dist, "line", kBandColor);
    // More than three bands but no more than one per bar.
    EXPECT_GT(boxes, 3u);
    EXPECT_LE(boxes, 10u);
    // Each band has its own median line.
    EXPECT_EQ(countOps(dist, "line", kMedianColor), boxes);
    // The medians come before the first bar, so the bars are drawn over the bands.
    EXPECT_LT(lastOp(dist, kMedianColor), firstOp(dist, kBarColor));
    // The number of bar lines is unchanged by the envelope.
    EXPECT_EQ(countOps(dist, "line", kBarColor), countOps(before["surfaces"]["pictDist"], "line", kBarColor));
    // The cloud between the diagram and the two sample points.
    const auto& rethati = after["surfaces"]["pictRethati"];
    EXPECT_EQ(countOps(rethati, "circle", kCloudColor), 200u);
    // The cloud is drawn before both sample points, so they stay on top.
    EXPECT_LT(lastOp(rethati, kCloudColor), firstOp(rethati, "#0000ff"));
    EXPECT_LT(lastOp(rethati, kCloudColor), firstOp(rethati, "#ff0000"));
    // The envelope adds exactly 200 operations, one circle per run, and nothing else.
    EXPECT_EQ(rethati["operations"].size(), before["surfaces"]["pictRethati"]["operations"].size() + 200);
}

TEST_F(EnvelopeWindowTest, IsTheSameOnEveryPressAndLeavesTheWindowsDrawsAlone)
{
    // Two presses in a row, then a random selection drawn after them.
    const auto d = replay(kBoth + "press Command2\ndump\npress Command2\ndump\npress cmdSelRand\ndump\n");
    EXPECT_EQ(d[0]["envelope"], d[1]["envelope"]);
    // A separate session gives the same envelope, as the job carries the fixed kEnvelopeSeed
    // checked below.
    const auto again = replay(kBoth + "press Command2\ndump\n");
    EXPECT_EQ(again[0]["envelope"], d[0]["envelope"]);
    // The next random selection draws what it draws without an envelope before it.
    const auto without = replay(kBoth + "press cmdSelRand\ndump\n");
    // Computing the envelope does not alter the next random selection of the window.
    EXPECT_EQ(d[2]["model"]["SelAge"], without[0]["model"]["SelAge"]);
    // ...and the envelope stays over the new draw, which belongs to the same degradation.
    EXPECT_EQ(d[2]["envelope"], d[0]["envelope"]);
}

TEST_F(EnvelopeWindowTest, ErrorOnlyRepeatsTheErrorOnTheWorkingSet)
{
    // Error alone, set to 0 %, over 10 runs.
    const auto d = replay(kBand + "check chkAddErr 1\ntext txtExtrPois 0\ntext txtEnvRuns 10\npress Command2\ndump\n");
    const auto& envelope = d.at(0)["envelope"];
    ASSERT_TRUE(envelope.is_object());
    // Without error every run is the noise-free working set.
    const double mean = val(d[0]["captions"]["lblSynMean"].get<std::string>());
    // Every run gives the same sample, so both bounds equal the working set's mean, which the
    // caption shows rounded.
    EXPECT_NEAR(envelope["mean"]["lo"].get<double>(), mean, 0.05);
    EXPECT_EQ(envelope["mean"]["lo"], envelope["mean"]["hi"]);
    EXPECT_EQ(d[0]["captions"]["lblEnvMean"], "Mean age 5\xE2\x80\x93" "95 %: 150.5 \xE2\x80\x93 150.5");
}

// A refused runs entry: name labels the case, script types the bad value and message is the
// expected warning text.
struct BadInput {
    std::string name;
    std::string script;
    std::string message;
};

// Lets the test framework print a case by its name.
void PrintTo(const BadInput& input, std::ostream* os)
{
    *os << input.name;
}

class EnvelopeRefusal : public EnvelopeWindowTest, public testing::WithParamInterface<BadInput> {};

// The single warning shared by every bad runs value.
const std::string kRunsMessage = "The number of runs must be a whole number from 10 to 100000.";

// A refused press shows its message and leaves the window, and the envelope shown before it, as
// they were.
TEST_P(EnvelopeRefusal, ShowsAMessageAndChangesNothing)
{
    const BadInput& input = GetParam();
    // d[0] follows a successful press; d[1] follows the bad entry and a second press.
    const auto d = replay(kBoth + "press Command2\ndump surfaces\n" + input.script + "press Command2\ndump surfaces\n");
    ASSERT_EQ(d[1]["messages"].size(), 1u);
    EXPECT_EQ(d[1]["messages"][0]["text"], input.message);
    EXPECT_EQ(d[1]["messages"][0]["title"], "Kelvara");
    EXPECT_EQ(d[1]["messages"][0]["icon"], "exclamation");
    // The envelope, model, captions and surfaces are all as they were after the good press.
    for (const char* key : {"envelope", "model", "captions", "surfaces"})
        EXPECT_EQ(d[1][key], d[0][key]) << key;
}

// Runs below 10, above 100000, fractional, not a number, empty, far too large, and negative.
INSTANTIATE_TEST_SUITE_P(Inputs, EnvelopeRefusal,
    testing::Values(BadInput{"TooFewRuns", "text txtEnvRuns 9\n", kRunsMessage},
        BadInput{"TooManyRuns", "text txtEnvRuns 100001\n", kRunsMessage},
        BadInput{"FractionOfARun", "text txtEnvRuns 12.5\n", kRunsMessage},
        BadInput{"NotANumber", "text txtEnvRuns abc\n", kRunsMessage},
        BadInput{"EmptyRuns", "text txtEnvRuns \"\"\n", kRunsMessage},
        BadInput{"Oversized", "text txtEnvRuns 1e300\n", kRunsMessage},
        BadInput{"NegativeRuns", "text txtEnvRuns -100\n", kRunsMessage}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST_F(EnvelopeWindowTest, ABadSelectionSizeIsRefusedAsCalculateRefusesIt)
{
    // 300 crystals is outside the allowed 4 to 200, so no envelope is computed.
    const auto d = replay(kBoth + "text txtNrandSel 300\npress Command2\ndump\n").at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0]["text"], "The number of crystals to select must be a whole number from 4 to 200.");
    expectNoEnvelope(d);
}

TEST_F(EnvelopeWindowTest, NeedsASyntheticSample)
{
    // A right click enables the band's check boxes but synthesizes nothing.
    const auto d = replay("start\nclick pictElev 100 100 right\noptions cancel\npress cmdAddNoise\ncheck chkAddErr 1\n"
                          "press Command2\ndump\n")
                       .at(0);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0]["text"], "There is no synthetic sample yet: click on the elevation plot first.");
    expectNoEnvelope(d);
}

// A change made after the envelope is shown; clears tells whether the envelope must go away.
struct Change {
    std::string name;
    std::string script;
    bool clears;
};

void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.name;
}

// Runs each change against the envelope made by kBoth.
class EnvelopeAfterChange : public EnvelopeWindowTest, public testing::WithParamInterface<Change> {};

// The envelope belongs to the model, age axis, bin width, working-set size and degradation it
// was made from: a change of any of them takes it away, everything else leaves it.
TEST_P(EnvelopeAfterChange, GoesAwayExactlyWhenItsInputsChange)
{
    const Change& change = GetParam();
    // d[0] has the envelope, and d[1] follows the change.
    const auto d = replay(kBoth + "press Command2\ndump\n" + change.script + "dump surfaces\n");
    if (change.clears) {
        expectNoEnvelope(d[1]);
    } else {
        EXPECT_EQ(d[1]["envelope"], d[0]["envelope"]);
        EXPECT_EQ(d[1]["captions"]["lblEnvMean"], d[0]["captions"]["lblEnvMean"]);
        // The envelope is still drawn: some band lines and all 200 cloud circles.
        EXPECT_GT(countOps(d[1]["surfaces"]["pictDist"], "line", kBandColor), 0u);
        EXPECT_EQ(countOps(d[1]["surfaces"]["pictRethati"], "circle", kCloudColor), 200u);
    }
}

// Changes to the model, axis, bin width, resolution, degradations or data file clear it; retyping
// the same size, changing the runs, a single selection or error, cancelled or refused options, a
// cancelled dialog and help keep it.
INSTANTIATE_TEST_SUITE_P(Events, EnvelopeAfterChange,
    testing::Values(Change{"ElevationClick", "click pictElev 1500 1000\n", true},
        Change{"ProfileClick", "click pictProf 1500 1000\n", true},
        Change{"BinWidth", "options txtBarW=20 ok\n", true},
        Change{"AgeAxis", "options txtMinFT=50 ok\n", true},
        Change{"Resolution", "menu Resolution \"11 layers\"\n", true},
        Change{"SelectionOff", "check chkRandom 0\n", true},
        Change{"ErrorOff", "check chkAddErr 0\n", true},
        Change{"SelectionSize", "text txtNrandSel 50\n", true},
        Change{"ErrorPercent", "text txtExtrPois 7\n", true},
        Change{"DataFile", "dialog ../data/version33.zir\nmenu File \"Load CL Data File\"\n", true},
        Change{"SameSelectionText", "text txtNrandSel 60\n", false},
        Change{"Runs", "text txtEnvRuns 500\n", false},
        Change{"OneSelection", "press cmdSelRand\n", false},
        Change{"OneError", "press cmdCalcOne\n", false},
        Change{"OptionsCancelled", "options txtBarW=20 cancel\n", false},
        Change{"RefusedOptions", "options txtBarW=x ok\noptions cancel\n", false},
        Change{"CancelledDialog", "dialog cancel\nmenu File \"Load CL Data File\"\n", false},
        Change{"Help", "help 1\n", false}),
    [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

// With the measured sample shown behind the bars, the bands go behind both, and taking the
// envelope away leaves the measured sample there.
TEST_F(EnvelopeWindowTest, KeepsTheMeasuredBarsBehindTheSyntheticOnes)
{
    // Measured bars are switched on, then the envelope is computed, then changing the error
    // percent clears it.
    const auto d = replay(kBoth + "options chkMeasuredBars=1 ok\ndump surfaces\npress Command2\ndump surfaces\n"
                                  "text txtExtrPois 7\ndump surfaces\n");
    const auto measuredBoxes = [](const nlohmann::json& dump) {
        return countOps(dump["surfaces"]["pictDist"], "line", "#ff0000");
    };
    // The measured sample must be on screen for the order checks to mean anything.
    ASSERT_GT(measuredBoxes(d[0]), 0u);
    EXPECT_EQ(measuredBoxes(d[1]), measuredBoxes(d[0]));
    const auto& dist = d[1]["surfaces"]["pictDist"];
    // Order of drawing: medians, then measured bars, then synthetic bars.
    EXPECT_LT(lastOp(dist, kMedianColor), firstOp(dist, "#ff0000"));
    EXPECT_LT(lastOp(dist, "#ff0000"), firstOp(dist, kBarColor));
    expectNoEnvelope(d[2]);
    // Clearing the envelope gives back exactly the surface drawn before it.
    EXPECT_EQ(d[2]["surfaces"]["pictDist"], d[0]["surfaces"]["pictDist"]);
}

// A view that computes elsewhere shows the result only if the window still holds its inputs.
TEST_F(EnvelopeWindowTest, AResultForOutdatedInputsIsNotShown)
{
    // Sets up the window; the dumps of this script are not needed.
    static_cast<void>(replay(kBoth));
    MainForm& form = m_session->form;
    // The job holds the request to compute and the inputs it was made from.
    auto job = form.makeEnvelopeJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->request.runs, 200);
    EXPECT_EQ(job->request.seed, kEnvelopeSeed);
    ASSERT_TRUE(job->request.degradation.select && job->request.degradation.error);
    EXPECT_EQ(*job->request.degradation.select, 60);
    // The error percent is carried as the text typed in the field.
    EXPECT_EQ(*job->request.degradation.error, "5");
    // Computed outside the form, as a view that works elsewhere would compute it.
    auto result = computeEnvelope(job->request);
    ASSERT_TRUE(result);
    // Changing the error percent after the job was made leaves its inputs behind the window's, so
    // the result is refused and no envelope is stored.
    EXPECT_TRUE(form.setText("txtExtrPois", "9"));
    EXPECT_FALSE(form.showEnvelope(*result, job->inputs));
    EXPECT_FALSE(form.workspace.envelope());

    // A job made from the current inputs is accepted.
    auto fresh = form.makeEnvelopeJob();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(form.showEnvelope(*computeEnvelope(fresh->request), fresh->inputs));
    EXPECT_TRUE(form.workspace.envelope());
}

}  // namespace
}  // namespace kelvara
