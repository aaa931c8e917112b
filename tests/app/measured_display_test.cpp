// The central and pooled age under the data column, and the measured sample in red behind the
// synthetic bars.
#include <algorithm>
#include <cstdio>

#include "data/age_summary.h"
#include "plots/measured_histogram.h"
#include "plots/palette.h"
#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

using MeasuredDisplayTest = ReplayTest;

const std::string kShare = KELVARA_BUILD_SHARE;

// The captions the block must show for the sample the session holds now.
MeasuredAgeCaptions expectedCaptions(const MainForm& form)
{
    return measuredAgeCaptions(summarizeAges(form.workspace.sample, form.workspace.settings, form.workspace.constants));
}

// The tops of the boxes of a kind ("BF" filled, "B" outlines) in one colour of a plot's display list.
std::vector<double> boxTops(const nlohmann::json& surface, const char* kind, int color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", qbColor(color) & 0xFFFFFFu);
    std::vector<double> tops;
    for (const auto& operation : surface["operations"])
        if (operation["op"] == "line" && operation["kind"] == kind && operation["color"] == text)
            tops.push_back(operation["y2"].get<double>());
    return tops;
}

// The filled light red boxes of a plot's display list.
int redBoxes(const nlohmann::json& surface)
{
    return static_cast<int>(boxTops(surface, "BF", colors::kMeasured).size());
}

// The count at the top of the histogram's scale: one short tick per count from 0.
int scaleCount(const nlohmann::json& pictVertBar)
{
    int ticks = 0;
    for (const auto& operation : pictVertBar["operations"])
        ticks += operation["op"] == "line" && operation["x1"] == 60;
    return ticks - 1;
}

TEST_F(MeasuredDisplayTest, TheBlockShowsTheSampleFromStartUpAndAfterEachLoad)
{
    const auto dumps = replay("dump\n"
                              "dialog \"" + kShare + "/demo-apatite.apa\"\nmenu File \"Load CL Data File\"\ndump\n"
                              "dialog missing.zir\nmenu File \"Load CL Data File\"\ndump\n"
                              "dialog \"" + kShare + "/demo-binomfit.ftz\"\nmenu File Import \"Import Binomfit Data File\"\ndump\n");
    const auto& start = dumps[0]["captions"];
    EXPECT_EQ(start["lblCentralTitle"], "Central age:");
    EXPECT_EQ(start["lblPooledTitle"], "Pooled age:");
    EXPECT_NE(start["lblDATcentral"], "");
    EXPECT_NE(start["lblDATpooled"], "");
    EXPECT_NE(dumps[1]["captions"]["lblDATcentral"], start["lblDATcentral"]);
    // A failed load keeps the sample, and with it the block.
    EXPECT_EQ(dumps[2]["captions"]["lblDATcentral"], dumps[1]["captions"]["lblDATcentral"]);
    EXPECT_EQ(dumps[2]["captions"]["lblDATpooled"], dumps[1]["captions"]["lblDATpooled"]);
    const MeasuredAgeCaptions now = expectedCaptions(m_session->form);
    EXPECT_EQ(dumps[3]["captions"]["lblDATcentral"], now.lblDATcentral);
    EXPECT_EQ(dumps[3]["captions"]["lblDATpooled"], now.lblDATpooled);
    EXPECT_NE(now.lblDATcentral, dumps[1]["captions"]["lblDATcentral"]);
}

// An age table has ages and errors but no counts: moments and the central age of its log ages,
// no pooled age and no chi-square; the windows that need counts show what they can.
TEST_F(MeasuredDisplayTest, AnAgeTableShowsWhatItsAgesGive)
{
    const auto dumps = replay("dialog \"" + kShare + "/demo-ages.csv\"\nmenu File Import \"Import Age Table (CSV)\"\n"
                              "click pictElev 1500 700\nmenu Analysis \"Compare with Data File\"\n"
                              "menu Analysis \"Density Plot\"\ndump\n");
    const auto& captions = dumps[0]["captions"];
    EXPECT_TRUE(dumps[0]["messages"].empty()) << dumps[0]["messages"];
    EXPECT_EQ(captions["lblDATn"], "40");
    EXPECT_NE(captions["lblDATmean"], "");
    EXPECT_NE(captions["lblDATskew"], "");
    EXPECT_NE(captions["lblDATdisp"], "");
    EXPECT_EQ(captions["lblDATkhi"], "");
    EXPECT_NE(captions["lblDATcentral"], "");
    EXPECT_EQ(captions["lblDATpooled"], "");
    EXPECT_EQ(m_session->form.workspace.sample.SampleKind, kAgeTableSample);
}

TEST_F(MeasuredDisplayTest, TheBlockLiesInsideTheWindowAtBothHeights)
{
    const auto dumps = replay("dump\npress cmdAddNoise\ndump\n");
    for (const auto& dump : dumps)
        for (const char* label : {"lblCentralTitle", "lblPooledTitle", "lblDATcentral", "lblDATpooled"})
            EXPECT_TRUE(dump["controls"][label]["visible"]) << label;
    for (const char* label : {"lblCentralTitle", "lblPooledTitle", "lblDATcentral", "lblDATpooled"}) {
        const Label& place = m_session->form.labels.at(label);
        EXPECT_LE(place.top + place.height, 6480) << label;  // above the band's check boxes
        EXPECT_GE(place.top, 6015) << label;                  // below "Data file:"
    }
}

TEST_F(MeasuredDisplayTest, ACompositeSampleAndAStartWithoutSampleShowABlankBlock)
{
    auto dumps = replay("dialog \"" KELVARA_FIXTURES "/data/composite.gra\"\nmenu File Import \"Import CL Age File\"\ndump\n");
    ASSERT_TRUE(dumps[0]["messages"].empty());
    EXPECT_EQ(dumps[0]["captions"]["lblDATcentral"], "");
    EXPECT_EQ(dumps[0]["captions"]["lblDATpooled"], "");
    dumps = replay("start \"" + kShare + "\" missing.zir\ndump\n");
    EXPECT_EQ(dumps[0]["captions"]["lblDATcentral"], "");
    EXPECT_EQ(dumps[0]["captions"]["lblDATpooled"], "");
}

TEST_F(MeasuredDisplayTest, CaptionsPutTheDispersionInBracketsAndBlankWhatIsAbsent)
{
    AgeSummary summary;
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATcentral, "");
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATpooled, "");
    CentralAge central;
    central.t = 61.234;
    central.se = 4.5;
    central.disp = 0.234;
    central.dispSE = 0.031;
    summary.central = central;
    summary.pooled = PooledAge{58.9, 2.125, std::nullopt};
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATcentral, "61.23 \xC2\xB1 4.5 (23 %)");
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATpooled, "58.9 \xC2\xB1 2.13");
    summary.central->seWithCalibration = 5.06;
    summary.pooled->seWithCalibration = 3.1;
    // The short central row keeps the counts-only error; the pooled row names the calibrated one.
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATcentral, "61.23 \xC2\xB1 4.5 (23 %)");
    EXPECT_EQ(measuredAgeCaptions(summary).lblDATpooled, "58.9 \xC2\xB1 2.13 (\xC2\xB1 3.1 with \xCE\xB6, \xCF\x81" "D)");
}

TEST_F(MeasuredDisplayTest, TheRedBarsAreOffByDefaultAndFollowTheOptionsSwitch)
{
    const auto dumps = replay("click pictElev 1500 800\ndump surfaces\n"
                              "options chkMeasuredBars=1 ok\ndump surfaces\n"
                              "menu Options\ndump\n"
                              "options chkMeasuredBars=0 ok\ndump surfaces\n");
    EXPECT_FALSE(dumps[0]["options"]["chkMeasuredBars"]);
    EXPECT_EQ(redBoxes(dumps[0]["surfaces"]["pictDist"]), 0);
    EXPECT_GT(redBoxes(dumps[1]["surfaces"]["pictDist"]), 0);
    EXPECT_TRUE(dumps[1]["messages"].empty());
    EXPECT_TRUE(dumps[2]["options"]["chkMeasuredBars"]);
    EXPECT_EQ(dumps[3]["surfaces"]["pictDist"], dumps[0]["surfaces"]["pictDist"]);
    // The switch changes no caption of the synthetic column.
    EXPECT_EQ(dumps[1]["captions"]["lblSynMean"], dumps[0]["captions"]["lblSynMean"]);
}

TEST_F(MeasuredDisplayTest, WithTheSwitchOnALoadedSampleRedrawsItsBars)
{
    const auto dumps = replay("click pictElev 1500 800\noptions txtMinFT=0 txtMaxFT=400 chkMeasuredBars=1 ok\ndump surfaces\n"
                              "dialog \"" + kShare + "/demo-apatite.apa\"\nmenu File \"Load CL Data File\"\ndump surfaces\n");
    EXPECT_NE(dumps[1]["surfaces"]["pictDist"], dumps[0]["surfaces"]["pictDist"]);
    EXPECT_GT(redBoxes(dumps[1]["surfaces"]["pictDist"]), 0);
}

TEST_F(MeasuredDisplayTest, TheCountScaleReachesTheTallerOfTheMeasuredAndTheSyntheticBars)
{
    // The demo sample crowds 38 of its 100 grains into 20..30 Ma; the synthetic bars hold far fewer.
    const auto dumps = replay("options txtMinFT=0 txtMaxFT=200 ok\nclick pictElev 1500 800\ndump surfaces\n"
                              "options chkMeasuredBars=1 ok\ndump surfaces\noptions chkMeasuredBars=0 ok\ndump surfaces\n");
    const MainForm& form = m_session->form;
    const int measuredTallest = countMeasuredBars(measuredAges(form.workspace.sample), {0, 200}, 10).BarMaxCount;
    const double full = 0.9 * form.plots.surfaces.pictDist.height();
    const auto& plain = dumps[0]["surfaces"];
    const auto& shown = dumps[1]["surfaces"];
    const int synthetic = scaleCount(plain["pictVertBar"]);
    ASSERT_GT(measuredTallest, synthetic);

    EXPECT_EQ(scaleCount(shown["pictVertBar"]), measuredTallest);
    const std::vector<double> red = boxTops(shown["pictDist"], "BF", colors::kMeasured);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(*std::max_element(red.begin(), red.end()), full, 1e-3);
    for (const double top : boxTops(shown["pictDist"], "B", colors::kSynthetic))
        EXPECT_LT(top, full);
    // The caption stands beside the long tick of the last ten under the new top.
    EXPECT_EQ(dumps[1]["captions"]["lblBARside"], std::to_string(measuredTallest / 10 * 10));

    // Without the measured sample the synthetic scale is back.
    EXPECT_EQ(dumps[2]["surfaces"]["pictVertBar"], plain["pictVertBar"]);
    EXPECT_EQ(dumps[2]["captions"]["lblBARside"], dumps[0]["captions"]["lblBARside"]);
}

TEST_F(MeasuredDisplayTest, BeforeTheFirstSynthesisTheSwitchDrawsNothing)
{
    const auto dumps = replay("dump surfaces\noptions chkMeasuredBars=1 cancel\ndump surfaces\n");
    EXPECT_EQ(dumps[1]["surfaces"]["pictDist"], dumps[0]["surfaces"]["pictDist"]);
    EXPECT_EQ(redBoxes(dumps[1]["surfaces"]["pictDist"]), 0);
}

}  // namespace
}  // namespace kelvara
