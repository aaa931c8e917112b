// kelvara-cli envelope, run as a program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_run.h"

namespace kelvara {
namespace {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::expectFailure;
using cli_testing::runCli;

TEST(EnvelopeCommand, WithoutErrorTheBandIsTheNoiseFreeHistogram)
{
    // With --error 0, each run reproduces the synth histogram of the same bin width, so lo, median
    // and hi of each bar must equal the synth count.
    const auto synth = cliJson("synth", "--bin-width 20");
    const auto envelope = cliJson("envelope", "--bin-width 20 --error 0 --runs 30");
    EXPECT_EQ(envelope["runs"], 30);
    // The envelope holds one bar fewer than bar_bin_n: a bar_bin_n of 6 gives 5 bars.
    const int drawn = synth["histogram"]["bar_bin_n"].get<int>() - 1;
    ASSERT_EQ(envelope["bars"].size(), static_cast<std::size_t>(drawn));
    for (int bar = 0; bar < drawn; ++bar) {
        const double count = synth["histogram"]["counts"][bar].get<double>();
        EXPECT_EQ(envelope["bars"][bar], (nlohmann::json{{"lo", count}, {"median", count}, {"hi", count}}));
    }
    const double mean = synth["stats"]["mean"].get<double>();
    EXPECT_EQ(envelope["mean"], (nlohmann::json{{"lo", mean}, {"median", mean}, {"hi", mean}}));
    // pearson_cloud holds one [beta1, beta2] point per run; without noise the first one equals the
    // synth values.
    ASSERT_EQ(envelope["pearson_cloud"].size(), 30u);
    EXPECT_EQ(envelope["pearson_cloud"][0][0], synth["pearson"]["beta1"]);
    EXPECT_EQ(envelope["pearson_cloud"][0][1], synth["pearson"]["beta2"]);
}

TEST(EnvelopeCommand, SelectionAndErrorSpreadTheBands)
{
    const auto envelope = cliJson("envelope", "--select 60 --error 5 --runs 400 --seed 11");
    EXPECT_EQ(envelope["runs"], 400);
    ASSERT_EQ(envelope["pearson_cloud"].size(), 400u);
    for (const auto& point : envelope["pearson_cloud"]) {
        // beta1 is the square of the skewness, so it cannot be negative.
        EXPECT_GE(point[0].get<double>(), 0);
        EXPECT_TRUE(point[1].is_number());
    }
    for (const char* key : {"mean", "skew", "kurt"}) {
        EXPECT_LT(envelope[key]["lo"].get<double>(), envelope[key]["median"].get<double>()) << key;
        EXPECT_LT(envelope[key]["median"].get<double>(), envelope[key]["hi"].get<double>()) << key;
    }
    // 60 draws among 101..200 Ma: the mean has a standard error of about 3.7 Ma.
    EXPECT_NEAR(envelope["mean"]["median"].get<double>(), 150.5, 1.5);
    // A spread of 12.3 is about 3.3 standard errors of 3.7 Ma; the tolerance of 2.5 allows for
    // random variation between seeds.
    EXPECT_NEAR(envelope["mean"]["hi"].get<double>() - envelope["mean"]["lo"].get<double>(), 12.3, 2.5);
}

TEST(EnvelopeCommand, SameSeedSameOutputOnAnyThreadCount)
{
    // The same seed must give byte-identical stdout on one thread and on two, while a different
    // seed must change it.
    const auto one = runCli("envelope", "--select 30 --error 8 --runs 200 --seed 5 --threads 1");
    const auto two = runCli("envelope", "--select 30 --error 8 --runs 200 --seed 5 --threads 2");
    const auto other = runCli("envelope", "--select 30 --error 8 --runs 200 --seed 6 --threads 2");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, two.out);
    EXPECT_NE(one.out, other.out);
}

// "Calculate envelope" in the window and `kelvara-cli envelope` give the same envelope for the
// same inputs: the window always uses the default seed.
TEST(EnvelopeCommand, TheWindowShowsWhatTheCommandPrints)
{
    const auto folder = cli_testing::scratchFolder();
    // A home of its own: the window starts with the demo sample of 100 grains, so Nsel = 100.
    const auto home = folder / "home";
    std::filesystem::create_directories(home);
    // Overwrites HOME for this test process, so processes started afterwards inherit the scratch
    // home instead of the user's.
    setenv("HOME", home.c_str(), 1);
    struct Case {
        std::string window;
        std::string command;
    };
    // Each Case pairs the replay lines that set the window up with the command options that mean
    // the same.
    for (const Case& inputs : {Case{"check chkRandom 1\ncheck chkAddErr 1\ntext txtNrandSel 60\n", "--select 60 --error 5"},
                               Case{"check chkAddErr 1\ntext txtExtrPois 8\n", "--error 8"},
                               Case{"check chkRandom 1\ntext txtNrandSel 25\noptions txtBarW=20 ok\n",
                                    "--select 25 --bin-width 20"}}) {
        SCOPED_TRACE(inputs.command);
        // The settings of the case and the 300 runs are entered before Command2 is pressed, so
        // they are in place when the envelope is calculated; dump then writes the window's state.
        std::ofstream(folder / "envelope.replay") << "start\nclick pictElev 2892 10\npress cmdAddNoise\n"
                                                  << inputs.window << "text txtEnvRuns 300\npress Command2\ndump\n";
        const auto dump = cliJson("replay", (folder / "envelope.replay").string());
        const auto printed = cliJson("envelope", inputs.command + " --runs 300");
        ASSERT_TRUE(dump["envelope"].is_object());
        // The envelope object in the dump must equal the whole JSON that the command prints.
        EXPECT_EQ(dump["envelope"], printed);
    }
}

class EnvelopeUsage : public testing::TestWithParam<CliFailure> {};

TEST_P(EnvelopeUsage, IsRefusedWithExitTwo)
{
    expectFailure(GetParam());
}

// Adds the command name and the prefix that every envelope usage message starts with, and expects
// exit code 2.
CliFailure usage(const std::string& arguments, const std::string& reason)
{
    return CliFailure{"envelope", arguments, 2, "kelvara-cli envelope: " + reason};
}

// 2.5 fails the whole-number check while "many" fails to parse as a number. The 1e308 values are
// refused by the synthetic-age range checks instead of overflowing.
INSTANTIATE_TEST_SUITE_P(Options, EnvelopeUsage,
    testing::Values(usage("--runs 0", "--runs must be a whole number from 1 to 100000"),
        usage("--runs 2.5", "--runs must be a whole number from 1 to 100000"),
        usage("--runs many", "--runs is not a number: many"),
        usage("--threads 0", "--threads must be a whole number from 1 to 64"),
        usage("--runs 5 --runs 6", "option --runs given twice"),
        usage("--svg out", "--svg has no meaning here"),
        usage("--select 3", "--select: The number of crystals to select must be a whole number from 4 to 200."),
        usage("--error 1e308", "--error: The error must be from 0 to 200 %."),
        usage("--young -1e308 --old 1e308", "--young: The ages must lie between -10000 and 10000 Ma."),
        usage("extra", "unexpected argument extra")));

}  // namespace
}  // namespace kelvara
