// The comparison window: it follows the synthesis and the measured sample, says plainly when
// there is nothing to compare, and shows the same tests as kelvara-cli compare.
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <regex>

#include <gtest/gtest.h>

#include "app/comparison_form.h"
#include "../cli/cli_run.h"
#include "data/age_summary.h"
#include "model/nodes.h"
#include "platform/paths.h"
#include "plots/cdf_plot.h"
#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

class ComparisonTest : public ReplayTest {
protected:
    // The tests the window should show for the working set of a dump and the loaded sample.
    std::optional<TwoSampleTests> expectedTests(const nlohmann::json& dump)
    {
        // The working set is read from the dump, so the expected tests match the state at that
        // dump rather than the session's final state.
        const std::vector<double> workingSet = dump["model"]["SelAge"].get<std::vector<double>>();
        // Compares the working set with the ages of the measured sample the session holds.
        return compareSamples(workingSet, measuredAges(m_session->workspace.sample));
    }

    void expectShownTests(const nlohmann::json& dump)
    {
        const auto tests = expectedTests(dump);
        // An ASSERT in a void helper returns only from the helper; the calling test then continues
        // with its own checks.
        ASSERT_TRUE(tests);
        const auto& captions = dump["comparison"]["captions"];
        // The Kolmogorov-Smirnov caption gains " (asymptotic)" only when the test was not exact;
        // the Kuiper caption always carries it.
        EXPECT_EQ(captions["lblKolmogorovSmirnov"], kolmogorovSmirnovText(tests->ks) + (tests->ks.exact ? "" : " (asymptotic)"));
        EXPECT_EQ(captions["lblKuiper"], kuiperText(tests->kuiper) + " (asymptotic)");
        EXPECT_EQ(captions["lblComparisonStatus"], "");
    }
};

// No caption and no text of the two pictures shows a number that is not one.
void expectNoNan(const nlohmann::json& dump)
{
    // All caption and picture text in one string; the search is for plain substrings, so "inf"
    // inside any word would fail it too.
    const std::string text = dump["comparison"].dump() + dump["surfaces"]["radial"].dump() + dump["surfaces"]["cdf"].dump();
    for (const char* bad : {"nan", "NaN", "inf"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;
}

TEST_F(ComparisonTest, OpensFromTheAnalysisMenuAndSaysThatNoSynthesisRanYet)
{
    // Two dumps: before the window opens and right after, with no synthesis run yet.
    const auto dumps = replay("start\ndump\nmenu Analysis \"Compare with Data File\"\ndump surfaces\n");
    EXPECT_FALSE(dumps[0]["comparison"]["visible"]);
    EXPECT_TRUE(dumps[0]["menus"]["Compare with Data File"]["enabled"]);
    const auto& open = dumps[1];
    EXPECT_TRUE(open["comparison"]["visible"]);
    const auto& captions = open["comparison"]["captions"];
    EXPECT_EQ(captions["lblComparisonStatus"], kNoSyntheticSample);
    EXPECT_EQ(captions["lblKolmogorovSmirnov"], "");
    EXPECT_EQ(captions["lblKuiper"], "");
    EXPECT_EQ(captions["lblCentralAgeCaption"], "Central age:");
    EXPECT_EQ(captions["lblDispersionCaption"], "Dispersion:");
    EXPECT_EQ(captions["lblPooledAgeCaption"], "Pooled age:");
    // The measured sample's values need no synthesis.
    const AgeSummaryCaptions expected = ageSummaryCaptions(m_session->form.windows.get<ComparisonForm>().summary());
    EXPECT_NE(expected.centralAge, "");
    EXPECT_EQ(captions["lblCentralAge"], expected.centralAge);
    EXPECT_EQ(captions["lblDispersion"], expected.dispersion);
    EXPECT_EQ(captions["lblPooledAge"], expected.pooledAge);
    EXPECT_TRUE(open["surfaces"].contains("radial"));
    EXPECT_TRUE(open["surfaces"].contains("cdf"));
    expectNoNan(open);
}

TEST_F(ComparisonTest, FollowsClicksSelectionErrorAndOptionsWhileOpen)
{
    // Six dumps: after a click on the elevation plot, after a click on the profile plot, after a
    // random selection of 30, after adding error, after new age limits and after switching to 11
    // layers.
    const auto dumps = replay("start\nmenu Analysis \"Compare with Data File\"\nclick pictElev 1500 700\ndump surfaces\n"
                              "click pictProf 400 1500\ndump surfaces\n"
                              "check chkRandom 1\ntext txtNrandSel 30\npress cmdSelRand\ndump surfaces\n"
                              "check chkAddErr 1\ntext txtExtrPois 20\npress cmdCalcOne\ndump surfaces\n"
                              "options txtMinFT=50 txtMaxFT=250 ok\ndump surfaces\n"
                              "menu Resolution \"11 layers\"\ndump surfaces\n");
    ASSERT_EQ(dumps.size(), 6u);
    for (std::size_t index = 0; index < dumps.size(); ++index) {
        SCOPED_TRACE(index);
        expectShownTests(dumps[index]);
        expectNoNan(dumps[index]);
        // Each of these events changes the working set; the resolution switch may keep it.
        if (index > 0 && index < 5) {
            EXPECT_TRUE(dumps[index]["surfaces"]["cdf"] != dumps[index - 1]["surfaces"]["cdf"]);
            EXPECT_TRUE(dumps[index]["surfaces"]["radial"] != dumps[index - 1]["surfaces"]["radial"]);
        }
    }
    // The random selection of 30 from txtNrandSel shows in the model as Nsel.
    EXPECT_EQ(dumps[2]["model"]["Nsel"], 30);
}

TEST_F(ComparisonTest, WithoutAMeasuredSampleSaysSoAndShowsNoFigures)
{
    // Starts with a data file that does not exist, so there is no measured sample to compare with.
    const std::string script = "start \"" + programFolder() + "\" missing.zir\nmenu Analysis \"Compare with Data File\"\n"
                               "click pictElev 1500 700\ndump surfaces\n";
    const auto dumps = replay(script);
    const auto& captions = dumps[0]["comparison"]["captions"];
    EXPECT_EQ(captions["lblComparisonStatus"], kNoMeasuredSample);
    for (const char* value : {"lblCentralAge", "lblDispersion", "lblPooledAge", "lblKolmogorovSmirnov", "lblKuiper"})
        EXPECT_EQ(captions[value], "") << value;
    expectNoNan(dumps[0]);
}

TEST_F(ComparisonTest, ANewSampleReplacesEveryFigureAndAFailedLoadKeepsThem)
{
    const std::string other = std::string(KELVARA_FIXTURES) + "/data/grains-300.zir";
    // Three dumps: the start-up sample, the other fixture sample, and a load through a dialog that
    // gives no file.
    const auto dumps = replay("start\nmenu Analysis \"Compare with Data File\"\nclick pictElev 1500 700\ndump\n"
                              "dialog \"" + other + "\"\nmenu File \"Load CL Data File\"\ndump\n"
                              "dialog empty-folder\nmenu File \"Load CL Data File\"\ndump\n");
    const auto& before = dumps[0]["comparison"]["captions"];
    const auto& loaded = dumps[1]["comparison"]["captions"];
    EXPECT_NE(loaded["lblCentralAge"], before["lblCentralAge"]);
    EXPECT_NE(loaded["lblKolmogorovSmirnov"], before["lblKolmogorovSmirnov"]);
    expectShownTests(dumps[1]);
    // The failed load leaves every caption as the loaded sample set them.
    EXPECT_EQ(dumps[2]["comparison"]["captions"], loaded);
}

TEST_F(ComparisonTest, ASingleSourceSampleShowsNoDispersionWithItsUpperBound)
{
    const std::string file = std::string(KELVARA_FIXTURES) + "/data/single-source-300.zir";
    const auto dumps = replay("start\ndialog \"" + file + "\"\nmenu File \"Load CL Data File\"\n"
                              "menu Analysis \"Compare with Data File\"\ndump\n");
    const std::string shown = dumps[0]["comparison"]["captions"]["lblDispersion"];
    // A zero dispersion with its 95 % upper bound, e.g. "0 % (95 % < 12.3 %)".
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"(0 % \(95 % < [1-9][0-9]*\.[0-9] %\))"))) << shown;
}

TEST_F(ComparisonTest, ShowsTheSameTestsAsTheCommandLine)
{
    const auto dumps = replay("start\nclick pictElev 1500 700\nclick pictProf 400 1500\n"
                              "menu Analysis \"Compare with Data File\"\ndump\n");
    const nlohmann::json& dump = dumps[0];
    // The window's curves as the command line's percent of the plot widths.
    const auto percentArgument = [](const nlohmann::json& nodes, double width) {
        std::ostringstream text;
        text << std::setprecision(17);
        const char* separator = "";
        for (const int slot : nodesInUse(true)) {
            text << separator << nodes[0][slot].get<double>() / width * 100;
            separator = ",";
        }
        return text.str();
    };
    // Written to a stream: a chain of string sums here sets off a false -Wrestrict of GCC 12 at -O3.
    std::ostringstream arguments;
    arguments << '"' << joinPath(programFolder(), "pop-207.zir") << "\" --settings \""
              << joinPath(programFolder(), "cl-base.set") << "\" --elev "
              << percentArgument(dump["model"]["ElevNode"], layout::pictElev.width) << " --prof "
              << percentArgument(dump["model"]["ProfNode"], layout::pictProf.width);
    // Runs kelvara-cli compare with these arguments and reads its JSON answer.
    const nlohmann::json cli = cli_testing::cliJson("compare", arguments.str());
    ASSERT_FALSE(cli.empty());
    // The tests the window computed; dereferenced without a check, so the window must have tests
    // at this point.
    const TwoSampleTests& shown = *m_session->form.windows.get<ComparisonForm>().tests();
    EXPECT_NEAR(cli["ks"]["d"].get<double>(), shown.ks.d, 1e-12);
    EXPECT_NEAR(cli["ks"]["p"].get<double>(), shown.ks.p, 1e-9);
    EXPECT_NEAR(cli["kuiper"]["v"].get<double>(), shown.kuiper.v, 1e-12);
    EXPECT_NEAR(cli["kuiper"]["p"].get<double>(), shown.kuiper.p, 1e-9);
    EXPECT_EQ(cli["ks_method"], shown.ks.exact ? "exact" : "asymptotic");
    // Rebuilds the test from the command line's numbers, so the captions must read the same when
    // formatted from those numbers.
    const KolmogorovSmirnovTest fromCli{cli["ks"]["d"].get<double>(), cli["ks"]["p"].get<double>(), cli["ks_method"] == "exact"};
    EXPECT_EQ(dump["comparison"]["captions"]["lblKolmogorovSmirnov"],
              kolmogorovSmirnovText(fromCli) + (fromCli.exact ? "" : " (asymptotic)"));
    EXPECT_EQ(dump["comparison"]["captions"]["lblKuiper"],
              kuiperText({cli["kuiper"]["v"].get<double>(), cli["kuiper"]["p"].get<double>()}) + " (asymptotic)");
}

// The peak table follows the choice, the radial plot draws one green line a peak, and a sample
// without counts says why it has none.
TEST_F(ComparisonTest, FitsPeaksToTheCountsAndShowsThemInTheTableAndOnTheRadialPlot)
{
    replay("start\nclick pictElev 1500 700\nmenu Analysis \"Compare with Data File\"\n");
    ComparisonForm& comparison = m_session->form.windows.get<ComparisonForm>();
    ASSERT_TRUE(comparison.peaks());
    // The number of peaks the default choice found; the title and the radial plot must both agree
    // with it.
    const std::size_t byBic = comparison.peaks()->peaks.size();
    EXPECT_EQ(comparison.caption("lblPeaksTitle"), "Peaks (k = " + std::to_string(byBic) + " by BIC), age and share:");
    // Counts the radial plot's lines in qbColor(2), the colour of the peak lines.
    const auto greenLines = [&] {
        int count = 0;
        for (const LineOp& line : comparison.radial.lines())
            count += line.color == qbColor(2);
        return count;
    };
    // One green line per peak on the radial plot.
    EXPECT_EQ(greenLines(), static_cast<int>(byBic));
    // The demo sample's zeta and RhoD errors are known: each row gives both errors.
    EXPECT_NE(comparison.caption("lblPeak1").find(" Ma (± "), std::string::npos) << comparison.caption("lblPeak1");
    EXPECT_NE(comparison.caption("lblPeak1").find(" with ζ, ρD), "), std::string::npos);

    const struct {
        const char* caption;
        std::size_t rows;
        const char* title;
    } choices[] = {{"3 peaks", 3, "Peaks (k = 3), age and share:"},
                   {"Minimum age (3 parameters)", 1, "Peaks (minimum age, 3 parameters), age and share:"}};
    for (const auto& choice : choices) {
        // The menu item is looked up by its caption, so the choice passed on is the one that
        // caption stands for.
        const auto item = std::find_if(peakChoiceItems().begin(), peakChoiceItems().end(),
                                       [&](const PeakChoiceItem& entry) { return entry.caption == choice.caption; });
        ASSERT_NE(item, peakChoiceItems().end());
        comparison.choosePeaks(item->choice);
        ASSERT_TRUE(comparison.peaks()) << choice.caption;
        EXPECT_EQ(comparison.peaks()->peaks.size(), choice.rows);
        EXPECT_EQ(comparison.caption("lblPeaksTitle"), choice.title);
        // Row N is filled and row N + 1 is empty, so the table shows exactly as many rows as
        // peaks.
        EXPECT_NE(comparison.caption("lblPeak" + std::to_string(choice.rows)), "");
        EXPECT_EQ(comparison.caption("lblPeak" + std::to_string(choice.rows + 1)), "");
    }
    // After the minimum-age choice the first row also gives a σ.
    EXPECT_NE(comparison.caption("lblPeak1").find(", σ "), std::string::npos) << comparison.caption("lblPeak1");

    // An age table: normal mixtures of its log ages; a composite sample: the reason.
    comparison.choosePeaks({});
    // Continues the same session, so the same comparison form sees the new sample.
    continueReplay("dialog \"" + joinPath(programFolder(), "demo-ages.csv")
                   + "\"\nmenu File Import \"Import Age Table (CSV)\"\n");
    ASSERT_TRUE(comparison.peaks());
    EXPECT_EQ(comparison.peaks()->peaks.size(), 2u) << "the demo table holds two age groups";
    continueReplay("dialog \"" KELVARA_FIXTURES "/data/composite.gra\"\nmenu File Import \"Import CL Age File\"\n");
    // A composite sample gives no peaks at all, and the title gives the reason while the first row
    // stays empty.
    EXPECT_FALSE(comparison.peaks());
    EXPECT_EQ(comparison.caption("lblPeaksTitle"),
              "No peaks: peaks need a single sample: composite.gra is a composite of several");
    EXPECT_EQ(comparison.caption("lblPeak1"), "");
}

}  // namespace
}  // namespace kelvara
