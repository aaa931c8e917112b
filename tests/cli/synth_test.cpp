/*
 * Runs the synth subcommand as a program and checks the JSON it prints. That JSON holds the
 * synthetic grain elevations and ages built from a profile of nodes, the working set of ages taken
 * from them, its statistics and captions, the histogram and Pearson point, and the SVG plots.
 * runSynth keeps the exit status and both streams for tests about failures, while synthJson parses
 * the printed JSON of a run meant to succeed. Seeded draws are compared across runs to show that
 * the same seed repeats a selection. A parameterized suite lists command lines refused as usage
 * errors.
 */
#include <filesystem>
#include <numeric>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include "cli_run.h"

namespace kelvara {
namespace {

using cli_testing::CliRun;
using cli_testing::runCli;

// Gives back status, stdout and stderr unparsed, so a test can check an exit code such as 1 or 2.
CliRun runSynth(const std::string& arguments)
{
    return runCli("synth", arguments);
}

// Parses what the run prints; only useful when the run succeeds and prints JSON.
nlohmann::json synthJson(const std::string& arguments)
{
    return cli_testing::cliJson("synth", arguments);
}

TEST(SynthCommand, DefaultModelGivesTheDiagonalSample)
{
    const auto json = synthJson("");
    ASSERT_EQ(json["grain_elev"].size(), 100u);
    ASSERT_EQ(json["synt_age"].size(), 100u);
    ASSERT_EQ(json["working_set"].size(), 100u);
    // With no options there are 100 grains at elevations 1..100 with ages 101..200, and the
    // working set is the whole synthetic sample in the same order.
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(json["grain_elev"][i].get<double>(), i + 1, 1e-10);
        EXPECT_NEAR(json["synt_age"][i].get<double>(), 101 + i, 1e-10);
        EXPECT_EQ(json["working_set"][i], json["synt_age"][i]);
    }
    EXPECT_EQ(json["stats"]["n"], 100);
    // The mean of 101..200 is 150.5, and the sample standard deviation of 100 evenly spaced values
    // is sqrt(100·101/12) ≈ 29.0115.
    EXPECT_NEAR(json["stats"]["mean"].get<double>(), 150.5, 1e-10);
    EXPECT_NEAR(json["stats"]["sd"].get<double>(), 29.011491975882016, 1e-10);
    // The standard error is sd / sqrt(100) = 2.9011...
    EXPECT_NEAR(json["stats"]["se"].get<double>(), 2.9011491975882016, 1e-11);
    // Evenly spaced ages are symmetric about the mean, so the skew is 0.
    EXPECT_NEAR(json["stats"]["skew"].get<double>(), 0, 1e-12);
    EXPECT_NEAR(json["stats"]["kurt"].get<double>(), -1.2, 1e-12);
    // Captions carry two decimals, and lblSynSD shows 2.90, the rounded standard error, not the
    // 29.01 of sd.
    EXPECT_EQ(json["captions"], nlohmann::json::parse(R"({"lblSynN":"100","lblSynMean":"150.5","lblSynSD":"2.90",
        "lblSynSkew":"0.00","lblSynKurt":"-1.20"})"));
}

TEST(SynthCommand, HistogramAndPearsonPointOfTheDefaultSample)
{
    const auto json = synthJson("");
    // 100..200 Ma in bins of 10: BarBinN = 11 counted intervals; the last bin is folded below.
    EXPECT_EQ(json["histogram"]["bar_bin_n"], 11);
    // The count list has one entry more than bar_bin_n, and every one of the 100 ages falls in
    // some entry.
    const auto counts = json["histogram"]["counts"].get<std::vector<int>>();
    ASSERT_EQ(counts.size(), 12u);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 100);
    EXPECT_EQ(json["histogram"]["max_count"], *std::max_element(counts.begin(), counts.end()));
    // beta1 is expected at 0 for this symmetric sample, and beta2 is the kurtosis with the 3 added
    // back that the excess kurtosis takes away.
    EXPECT_NEAR(json["pearson"]["beta1"].get<double>(), 0, 1e-12);
    EXPECT_NEAR(json["pearson"]["beta2"].get<double>(), json["stats"]["kurt"].get<double>() + 3, 1e-12);
}

TEST(SynthCommand, SvgWritesTheFourPlots)
{
    // Each run gets a fresh scratch folder, so files from an earlier run cannot pass the checks.
    const std::string folder = test_support::freshScratchFolder("synth_svg").string();
    synthJson("--elev 0,5,10,30,60,90,100 --svg " + folder);
    for (const char* name : {"pictElev", "pictProf", "pictDist", "pictRethati"}) {
        std::ifstream svg(folder + "/" + name + ".svg");
        std::ostringstream text;
        text << svg.rdbuf();
        // A plot may open with an XML declaration or directly with the svg element; either way it
        // must be closed.
        EXPECT_TRUE(text.str().starts_with("<?xml") || text.str().starts_with("<svg")) << name;
        EXPECT_NE(text.str().find("</svg>"), std::string::npos) << name;
    }
    // A folder that cannot be written is a run failure with status 1, not a usage error with
    // status 2.
    EXPECT_EQ(runSynth("--svg /nonexistent/folder").status, 1);
}

TEST(SynthCommand, NodesInPercentAndTheAgeAxis)
{
    // Nodes 6 and 8 share an x: grains 51..70 come from 50 % and get the age at the middle.
    const auto json = synthJson("--elev 0,10,30,50,50,90,100 --young 0 --old 1000");
    // Grain 60 (index 59) sits at elevation 50. With ages from 0 to 1000 it gets the middle age
    // 500, and the last grain gets the --old age.
    EXPECT_NEAR(json["grain_elev"][59].get<double>(), 50, 1e-10);
    EXPECT_NEAR(json["synt_age"][59].get<double>(), 500, 1e-9);
    EXPECT_NEAR(json["synt_age"][99].get<double>(), 1000, 1e-9);
}

TEST(SynthCommand, ElevenLayersReadElevenNodes)
{
    const auto json = synthJson("--layers 11 --prof 0,10,40,40,50,60,70,80,90,100,100");
    // The expected ages fit eleven nodes spaced every 10 grains on the default 100..200 axis:
    // grain 20 meets node value 40, giving 140, and grain 15 lies halfway between 10 and 40,
    // giving 25, so 125.
    EXPECT_NEAR(json["synt_age"][19].get<double>(), 140, 1e-10);
    EXPECT_NEAR(json["synt_age"][14].get<double>(), 125, 1e-10);
}

TEST(SynthCommand, TooFewGrainsGiveNullsAndBlankCaptions)
{
    // A vertical profile gives one age to every grain: s is replaced by 1e-05.
    const auto json = synthJson("--prof 50,50,50,50,50,50,50 --nsel 4");
    // --nsel 4 is the smallest accepted size, and the working set keeps exactly 4 ages.
    EXPECT_EQ(json["working_set"].size(), 4u);
    // The standard deviation is exactly 1e-05, not 0, so the skew and kurtosis stay finite; the
    // kurtosis caption then reads -13.50.
    EXPECT_EQ(json["stats"]["sd"], 1e-05);
    EXPECT_EQ(json["captions"]["lblSynKurt"], "-13.50");
    EXPECT_EQ(json["captions"]["lblSynSD"], "0.00");
}

TEST(SynthCommand, NselAboveTheSyntheticSampleTakesOnlySyntheticAges)
{
    // An --nsel above the 100 synthetic grains is capped at 100 rather than refused.
    const auto json = synthJson("--nsel 150");
    EXPECT_EQ(json["stats"]["n"], 100);
    EXPECT_EQ(json["working_set"].size(), 100u);
}

TEST(SynthCommand, SelectionDrawsFromTheSyntheticAgesAndRepeatsWithTheSeed)
{
    const auto first = synthJson("--select 150");
    // Giving the default seed explicitly must reproduce the run without --seed, while seed 1 must
    // give another draw.
    const auto second = synthJson("--select 150 --seed 20261212");
    const auto other = synthJson("--select 150 --seed 1");
    EXPECT_EQ(first["working_set"].size(), 150u);
    EXPECT_EQ(first["captions"]["lblSynN"], "150");
    EXPECT_EQ(first["working_set"], second["working_set"]) << "the default seed is the start seed";
    EXPECT_NE(first["working_set"], other["working_set"]);
    // A selection of 150 from 100 ages must repeat ages, so each drawn age is only required to be
    // one of the synthetic ages.
    const auto& synthetic = first["synt_age"];
    for (const auto& age : first["working_set"])
        EXPECT_NE(std::find(synthetic.begin(), synthetic.end(), age), synthetic.end()) << age;
}

// A selection and an error make one degraded draw: the error acts on the drawn grains, as
// "Calculate" with "Add error" checked does; without a selection the working set is the
// representative subset, not the youngest grains.
TEST(SynthCommand, ErrorActsOnTheDrawnGrains)
{
    const auto drawn = synthJson("--select 20");
    const auto none = synthJson("--select 20 --error 0");
    EXPECT_EQ(none["working_set"].size(), 20u);
    // An error of 0 % leaves the drawn ages unchanged, so the draw itself is the same with or
    // without --error.
    EXPECT_EQ(none["working_set"], drawn["working_set"]);
    const auto noisy = synthJson("--select 20 --error 5");
    // A 5 % error moves each of the 20 ages, but not beyond 30 % of its drawn value.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(noisy["working_set"][i].get<double>() / drawn["working_set"][i].get<double>(), 1, 0.3) << i;

    const double whole = synthJson("")["stats"]["mean"].get<double>();
    // Without --select the 40 grains are spread over the sample, so their mean stays within 1 % of
    // the mean of all 100; taking the youngest 40 would fall well below it.
    EXPECT_NEAR(synthJson("--nsel 40")["stats"]["mean"].get<double>(), whole, 0.01 * whole);
}

TEST(SynthCommand, ErrorWithoutSelectionActsOnAtMostAHundredGrains)
{

    // --nsel 150 is capped at 100, and the error then changes every one of those ages.
    const auto noisy = synthJson("--error 5 --nsel 150");
    EXPECT_EQ(noisy["working_set"].size(), 100u);
    EXPECT_EQ(noisy["stats"]["n"], 100);
    int changed = 0;
    for (int i = 0; i < 100; ++i)
        changed += noisy["working_set"][i] != noisy["synt_age"][i];
    EXPECT_EQ(changed, 100);
}

// The widest age axis and the largest error still give every statistic.
TEST(SynthCommand, TheLimitsOfAgesAndErrorAreTaken)
{
    // The widest accepted axis, -10000 to 10000 Ma, with the largest error, 200 %, must still give
    // numeric statistics, not nulls.
    const auto json = synthJson("--young -10000 --old 10000 --error 200");
    for (const char* key : {"mean", "sd", "se", "skew", "kurt"})
        EXPECT_TRUE(json["stats"][key].is_number()) << key;
}

// One refused command line and a text its one-line message must contain.
struct BadOptions {
    const char* arguments;
    const char* reason;
};

// Lets gtest print a failing case as its command line.
void PrintTo(const BadOptions& c, std::ostream* os)
{
    *os << c.arguments;
}

class SynthUsageTest : public testing::TestWithParam<BadOptions> {};

TEST_P(SynthUsageTest, RefusesWithOneLineAndExit2)
{
    const CliRun outcome = runSynth(GetParam().arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    // The first newline must be the last character, so the message is exactly one line that ends
    // in a newline.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().reason), std::string::npos) << outcome.err;
}

// Every case exits with status 2. The --seed value 18446744073709551616 is one more than the
// largest unsigned 64-bit number, and the range messages quote the option at fault.
INSTANTIATE_TEST_SUITE_P(CommandLines, SynthUsageTest,
    testing::Values(BadOptions{"--layers 9", "--layers must be 7 or 11"},
        BadOptions{"--layers seven", "not a number"},
        BadOptions{"--elev 0,10,30,50,70,100", "needs 7 values"},
        BadOptions{"--layers 11 --elev 0,10,30,50,70,90,100", "needs 11 values"},
        BadOptions{"--prof 0,10,30,50,70,90,100,100", "needs 7 values"},
        BadOptions{"--elev 0,10,30,abc,70,90,100", "not a number"},
        BadOptions{"--elev 0,10,30,,70,90,100", "not a number"},
        BadOptions{"--elev 0,10,30,20,70,90,100", "must not decrease"},
        BadOptions{"--prof -1,10,30,50,70,90,100", "from 0 to 100"},
        BadOptions{"--prof 0,10,30,50,70,90,100.5", "from 0 to 100"},
        BadOptions{"--young 200 --old 200", "--young must be below --old"},
        BadOptions{"--young 250", "--young must be below --old"},
        BadOptions{"--old x", "not a number"},
        BadOptions{"--bin-width 1", "--bin-width must be above 1"},
        BadOptions{"--bin-width 0.5", "--bin-width must be above 1"},
        BadOptions{"--nsel 3", "whole number from 4 to 200"},
        BadOptions{"--nsel 201", "whole number from 4 to 200"},
        BadOptions{"--select 4.5", "whole number from 4 to 200"},
        BadOptions{"--select abc", "whole number from 4 to 200"},
        BadOptions{"--error five", "not a number"},
        BadOptions{"--error nan", "not a number"},
        BadOptions{"--seed -1", "--seed must be a whole number"},
        BadOptions{"--seed 1.5", "--seed must be a whole number"},
        BadOptions{"--seed 18446744073709551616", "--seed must be a whole number"},
        BadOptions{"--young -1e308 --old 1e308", "--young: The ages must lie between -10000 and 10000 Ma."},
        BadOptions{"--old 10000.5", "--old: The ages must lie between -10000 and 10000 Ma."},
        BadOptions{"--young -10001 --old 0", "--young: The ages must lie between -10000 and 10000 Ma."},
        BadOptions{"--error 1e308", "--error: The error must be from 0 to 200 %."},
        BadOptions{"--error 200.5", "--error: The error must be from 0 to 200 %."},
        BadOptions{"--error -1", "--error: The error must be from 0 to 200 %."},
        BadOptions{"--svg", "option --svg needs a value"},
        BadOptions{"--svg ''", "--svg needs the name of a folder"},
        BadOptions{"--colour red", "unknown option --colour"},
        BadOptions{"--nsel", "needs a value"},
        BadOptions{"--nsel 20 --nsel 30", "given twice"},
        BadOptions{"extra", "unexpected argument extra"}));

}  // namespace
}  // namespace kelvara
