// kelvara-cli fit, run as a program on the demo samples and on inputs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "../analysis/fit_scenarios.h"
#include "cli_run.h"
#include "fifo_input.h"
#include "kelvara_test_paths.h"
#include "platform/paths.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace fit_test {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::contentOf;
using cli_testing::expectFailure;
using cli_testing::runCli;

// The demo sample that most fit runs use.
const std::string kDemo = joinPath(programFolder(), "pop-207.zir");
const std::string kFixtures = std::string(KELVARA_FIXTURES) + "/data/";

// Checks that a posterior band keeps q05 ≤ q50 ≤ q95.
void expectOrderedBand(const nlohmann::json& band)
{
    EXPECT_LE(band["q05"].get<double>(), band["q50"].get<double>());
    EXPECT_LE(band["q50"].get<double>(), band["q95"].get<double>());
}

// The demo sample (ages near 20 and 75 Ma) lies below the default axis of 100-200 Ma: the fit
// widens the axis, says so, and reports every key, the elevation curve as given.
TEST(FitCommand, FitsTheDemoSampleOnAWidenedAxis)
{
    const auto json = cliJson("fit", kDemo + " --threads 2");
    for (const char* key : {"young", "old", "notices", "best", "posterior", "unconstrained", "log_likelihood",
                            "ppc_p", "consistent", "rhat_max", "ess_min", "acceptance"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_FALSE(json.contains("draws"));
    EXPECT_EQ(json["young"], 0);
    EXPECT_EQ(json["old"], 200);
    ASSERT_EQ(json["notices"].size(), 1u);
    EXPECT_NE(json["notices"][0].get<std::string>().find("the fit widens it to 0-200 Ma"), std::string::npos);
    // prof holds node values in percent of the 0–200 Ma axis, so each age is twice its percent
    // (37.5 % gives 75 Ma), and the nodes must not decrease.
    const auto prof = json["best"]["prof"].get<std::vector<double>>();
    const auto ages = json["best"]["prof_ages"].get<std::vector<double>>();
    ASSERT_EQ(prof.size(), 7u);
    for (std::size_t node = 0; node < prof.size(); ++node) {
        EXPECT_NEAR(ages[node], prof[node] * 2, 1e-9);
        EXPECT_GE(prof[node], node == 0 ? 0 : prof[node - 1]);
    }
    // The elevation nodes sit at 0, 10, 30, 50, 70, 90 and 100 percent.
    const std::vector<double> levels{0, 10, 30, 50, 70, 90, 100};
    for (std::size_t node = 0; node < levels.size(); ++node)
        EXPECT_NEAR(json["best"]["elev"][node].get<double>(), levels[node], 1e-9);
    for (const auto& band : json["posterior"]["prof_ages"])
        expectOrderedBand(band);
    expectOrderedBand(json["posterior"]["dispersion"]);
    // The elevation curve is not free here, so at each node q05 and q95 both equal the best
    // elevation.
    for (std::size_t node = 0; node < 7; ++node) {
        const auto& band = json["posterior"]["elev"][node];
        EXPECT_EQ(band["q05"], json["best"]["elev"][node]);
        EXPECT_EQ(band["q95"], json["best"]["elev"][node]);
    }
    EXPECT_EQ(json["unconstrained"], nlohmann::json::array());
    // consistent must be true exactly when ppc_p is at least 0.05.
    EXPECT_EQ(json["consistent"].get<bool>(), json["ppc_p"].get<double>() >= 0.05);
    EXPECT_GT(json["acceptance"].get<double>(), 0.1);
}

// Locked nodes keep their places; --draws writes one row per kept draw; an age table fits too.
TEST(FitCommand, LocksNodesWritesDrawsAndFitsAgeTables)
{
    const auto csv = cli_testing::scratchFolder() / "draws.csv";
    // Lock positions count from 1, so prof:1,7 holds JSON nodes 0 and 6 at 5 and 50 percent, which
    // are 10 and 100 Ma on the 0–200 axis.
    const auto json = cliJson("fit", kDemo + " --young 0 --old 200 --prof 5,10,12,15,35,40,50 --lock prof:1,7 "
                                     "--steps 200 --chains 3 --threads 1 --draws " + csv.string());
    EXPECT_TRUE(json["notices"].empty());
    for (const auto& [node, percent] : {std::pair{0, 5.0}, std::pair{6, 50.0}}) {
        EXPECT_NEAR(json["best"]["prof"][node].get<double>(), percent, 1e-9);
        EXPECT_NEAR(json["posterior"]["prof_ages"][node]["q05"].get<double>(), 2 * percent, 1e-9);
        EXPECT_NEAR(json["posterior"]["prof_ages"][node]["q95"].get<double>(), 2 * percent, 1e-9);
    }
    const std::string text = contentOf(csv);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "chain,step,age_1,age_2,age_3,age_4,age_5,age_6,age_7,dispersion,log_likelihood");
    // One header line plus 3 chains × 200 steps gives 601 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 3 * 200);

    // An age table in CSV fits too, and gives the same seven profile nodes.
    const auto ages = cliJson("fit", kFixtures + "two-age-groups.csv --young 0 --old 200 --steps 300");
    EXPECT_TRUE(ages["notices"].empty());
    EXPECT_EQ(ages["best"]["prof_ages"].size(), 7u);
}

const std::string kBedrock = kFixtures + "bedrock-ages.csv";
// Places the bedrock ages on a 3000 m axis, so an elevation of 1500 m sits at 50 percent.
const std::string kWithBedrock = kDemo + " --young 0 --old 200 --bedrock " + kBedrock + " --elev-max 3000";

// Both curves free with bedrock ages: the fitted elevation curve and its intervals, the bedrock
// term at the best profile (computed here from the file), the draws with the elevation nodes.
TEST(FitCommand, BedrockAgesFreeBothCurves)
{
    const auto csv = cli_testing::scratchFolder() / "both.csv";
    const auto json = cliJson("fit", kWithBedrock + " --free both --lock elev:7 --steps 200 --draws " + csv.string());
    const auto elev = json["best"]["elev"].get<std::vector<double>>();
    ASSERT_EQ(elev.size(), 7u);
    for (std::size_t node = 0; node < elev.size(); ++node) {
        EXPECT_GE(elev[node], node == 0 ? 0 : elev[node - 1]);
        expectOrderedBand(json["posterior"]["elev"][node]);
    }
    // --lock elev:7 holds the top elevation node at 100 percent.
    EXPECT_EQ(elev.back(), 100);
    EXPECT_LT(json["posterior"]["elev"][3]["q05"].get<double>(), json["posterior"]["elev"][3]["q95"].get<double>());
    ASSERT_TRUE(json.contains("bedrock"));
    EXPECT_EQ(json["bedrock"]["samples"], 8);
    EXPECT_EQ(json["bedrock"]["elev_axis_max"], 3000);

    const auto ages = json["best"]["prof_ages"].get<std::vector<double>>();
    double term = 0;
    std::istringstream rows(contentOf(kBedrock));
    std::string row;
    // Skips the header row; each later row is read as x, y, metres, age and se, with the char
    // consuming each comma.
    std::getline(rows, row);
    while (std::getline(rows, row)) {
        double x, y, metres, age, se;
        char comma;
        std::istringstream(row) >> x >> comma >> y >> comma >> metres >> comma >> age >> comma >> se;
        // z is the residual of the measured age against the profile age that straightBetween gives
        // at the sample's elevation percent, measured in units of se.
        const double z = (age - fit_scenarios::straightBetween(fit_scenarios::kDiagonal, ages, metres / 3000 * 100)) / se;
        // Adds the Gaussian log density of each sample, -z²/2 - ln(se·√(2π)), and compares the sum
        // with a relative tolerance of 1e-9.
        term += -0.5 * z * z - std::log(se * std::sqrt(2 * std::numbers::pi));
    }
    EXPECT_NEAR(json["bedrock"]["log_likelihood"].get<double>(), term, 1e-9 * std::abs(term));

    const std::string text = contentOf(csv);
    // With the elevation curve free, the draws also hold the seven elevation nodes, placed between
    // the ages and the dispersion.
    EXPECT_EQ(text.substr(0, text.find('\n')), "chain,step,age_1,age_2,age_3,age_4,age_5,age_6,age_7,elev_1,elev_2,"
                                                "elev_3,elev_4,elev_5,elev_6,elev_7,dispersion,log_likelihood");
}

// With the catchment's DEM the axis maximum is the DEM's, as `catchment DEM` reports it, and the
// sample without an elevation takes it from the DEM; the profile is held as given.
TEST(FitCommand, BedrockAgesOnTheDemOfTheirCatchment)
{
    const std::string dem = joinPath(programFolder(), "demo-catchment-dem.tif");
    // The catchment command gives the DEM's axis maximum, and the fit must report the same one.
    const auto catchment = cliJson("catchment", dem);
    const auto json = cliJson("fit", kDemo + " --young 0 --old 200 --free elevation --steps 200 --bedrock "
                                         + joinPath(programFolder(), "demo-catchment-bedrock.csv") + " --dem " + dem);
    EXPECT_EQ(json["bedrock"]["samples"], 14);
    EXPECT_EQ(json["bedrock"]["elev_axis_max"], catchment["elev_axis_max"]);
    // With --free elevation the profile stays at kDiagonal.
    for (std::size_t node = 0; node < 7; ++node)
        EXPECT_NEAR(json["best"]["prof"][node].get<double>(), fit_scenarios::kDiagonal[node], 1e-9);
}

// The same seed gives the same numbers on one thread or two, with the elevation curve free too.
TEST(FitCommand, SameSeedSameOutputOnAnyThreads)
{
    // One plain fit and one with both curves free and bedrock ages; each must print the same
    // output on one thread and on two.
    for (const std::string& arguments : {kDemo + " --steps 300", kWithBedrock + " --free both --steps 200"}) {
        const auto one = runCli("fit", arguments + " --seed 12 --threads 1");
        const auto two = runCli("fit", arguments + " --seed 12 --threads 2");
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(one.out, two.out);
    }
}

// A FIFO given for the bedrock ages is refused at once, as every text input is.
TEST(FitCommand, ABedrockFifoIsRefusedWithoutWaitingOnIt)
{
    const std::string fifo = test_support::makeFifo(cli_testing::scratchFolder() / "bedrock.csv");
    // loadWithoutWaiting wraps the run: the FIFO has no writer, yet the command must end with
    // status 1 and the not-a-regular-file message.
    const auto run = test_support::loadWithoutWaiting(
        fifo, [&fifo] { return runCli("fit", kDemo + " --steps 100 --bedrock " + fifo + " --elev-max 3000"); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvara-cli fit: " + fifo + ": is not a regular file\n");
}

class FitFailures : public testing::TestWithParam<CliFailure> {};

TEST_P(FitFailures, ExitWithTheReason)
{
    expectFailure(GetParam());
}

// The shared tail of the refusals for --free elevation and --free both without --bedrock.
const std::string kNeedsBedrock =
    " is refused without --bedrock: a detrital sample fixes only the age at each share of the sediment, which the "
    "elevation curve and the profile make together; telling them apart needs bedrock ages (age against elevation)";
const std::string kDemoBedrock = joinPath(programFolder(), "demo-catchment-bedrock.csv");

// Option mistakes exit with 2 and data problems with 1. -5 lies outside the elev-max range of
// above 0 up to 32000. Row 7 of the bedrock file, at 2070 m, lies above a 2000 m axis.
// "elevation:2" is read whole as a position. single.gra's 3 grains fall below the 10 that a fit
// needs.
INSTANTIATE_TEST_SUITE_P(Inputs, FitFailures,
    testing::Values(CliFailure{"fit", "", 2, "kelvara-cli fit: give exactly one sample file"},
        CliFailure{"fit", kDemo + " --free elevation", 1, "kelvara-cli fit: --free elevation" + kNeedsBedrock},
        CliFailure{"fit", kDemo + " --free both --elev-max 3000", 2,
            "kelvara-cli fit: --dem and --elev-max place bedrock ages: give them with --bedrock"},
        CliFailure{"fit", kDemo + " --free both", 1, "kelvara-cli fit: --free both" + kNeedsBedrock},
        CliFailure{"fit", kDemo + " --bedrock " + kBedrock, 2,
            "kelvara-cli fit: --bedrock needs the elevation axis maximum that the curves' nodes are percent of: "
            "give --dem DEM or --elev-max M"},
        CliFailure{"fit", kDemo + " --bedrock " + kBedrock + " --elev-max -5", 2,
            "kelvara-cli fit: --elev-max must be above 0 and at most 32000 m"},
        CliFailure{"fit", kDemo + " --bedrock " + kFixtures + "bedrock-without-elevation.csv --elev-max 3000", 1,
            "kelvara-cli fit: " + kFixtures + "bedrock-without-elevation.csv:1: the header names no column elevation, "
            "which samples need without a DEM"},
        CliFailure{"fit", kDemo + " --bedrock " + kDemoBedrock + " --elev-max 3000", 1,
            "kelvara-cli fit: " + kDemoBedrock + ":4: elevation is empty, which a sample needs without a DEM"},
        CliFailure{"fit", kDemo + " --bedrock " + kBedrock + " --elev-max 2000 --free both", 1,
            "kelvara-cli fit: " + kBedrock + ":7: elevation 2070 m lies outside the elevation axis, 0 to 2000 m, "
            "which the model's curves span"},
        CliFailure{"fit", kWithBedrock + " --free both --lock elev:8", 2,
            "kelvara-cli fit: --lock positions must be whole numbers from 1 to 7"},
        CliFailure{"fit", kWithBedrock + " --free both --lock prof:1,elev:x", 2,
            "kelvara-cli fit: --lock holds a position that is not a number: \"x\""},
        CliFailure{"fit", kWithBedrock + " --free both --lock prof:1,elevation:2", 2,
            "kelvara-cli fit: --lock holds a position that is not a number: \"elevation:2\""},
        CliFailure{"fit", kDemo + " --free nodes", 2, "kelvara-cli fit: --free must be profile, elevation or both, not nodes"},
        CliFailure{"fit", kDemo + " --lock prof:0", 2, "kelvara-cli fit: --lock positions must be whole numbers from 1 to 7"},
        CliFailure{"fit", kDemo + " --lock top:1", 2,
            "kelvara-cli fit: --lock must be prof:I,..., elev:I,... or both (prof:I,...,elev:I,...) with node "
            "positions from 1, bottom to top"},
        CliFailure{"fit", kDemo + " --steps 10", 2, "kelvara-cli fit: --steps must be a whole number from 100 to 1000000"},
        CliFailure{"fit", kDemo + " --nsel 50", 2, "kelvara-cli fit: --nsel has no meaning here"},
        CliFailure{"fit", kFixtures + "single.gra", 1, "kelvara-cli fit: a fit needs at least 10 grains with tracks, the sample has 3"},
        CliFailure{"fit", kFixtures + "three-ages.csv", 1, "kelvara-cli fit: a fit needs at least 10 ages with errors, the sample has 3"},
        CliFailure{"fit", kFixtures + "ages-only.gra", 1,
            "kelvara-cli fit: a fit needs track counts: " + kFixtures + "ages-only.gra has no grain with Ns + Ni > 0"}));

}  // namespace fit_test
}  // namespace
}  // namespace kelvara
