// kelvara-cli power, run as a program.
#include <gtest/gtest.h>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::expectFailure;
using cli_testing::runCli;

// The second scenario takes the first one's profile, as --against-prof is not given.
TEST(PowerCommand, SameScenarioIsToldApartAtTheLevel)
{
    // --elev and --against-elev are equal and the second profile is copied from the first, so both
    // scenarios are the same and power is the rate of false rejections.
    const auto json
        = cliJson("power", "--error 5 --elev 0,10,20,30,40,50,60 --against-elev 0,10,20,30,40,50,60 --runs 500");
    // Without --sizes, six sample sizes from 20 to 120 in steps of 20 are used.
    EXPECT_EQ(json["sizes"], (nlohmann::json{20, 40, 60, 80, 100, 120}));
    ASSERT_EQ(json["power"].size(), 6u);
    // Each share of 500 runs has a standard error of about 0.01 at 5 %.
    for (const auto& power : json["power"])
        EXPECT_LT(power.get<double>(), 0.05 + 0.03);
}

TEST(PowerCommand, ADifferentProfileIsFoundMoreOftenWithMoreGrains)
{
    // Only the second scenario's profile differs; the sizes given are reported back in order.
    const auto json = cliJson("power", "--error 5 --against-prof 0,10,20,30,45,60,70 --sizes 10,40,120 --runs 400");
    EXPECT_EQ(json["sizes"], (nlohmann::json{10, 40, 120}));
    const auto power = json["power"].get<std::vector<double>>();
    // Power should rise strictly with the number of grains: 10 below 40, and 40 below 120.
    EXPECT_LT(power[0], power[1]);
    EXPECT_LT(power[1], power[2]);
    // With 120 grains the different profile should be found in over 90 % of the 400 runs.
    EXPECT_GT(power[2], 0.9);
}

TEST(PowerCommand, AgainstAMeasuredSample)
{
    // The second scenario comes from a measured sample; only the range of each share is checked,
    // as its power is not known in advance.
    const auto json = cliJson("power", "--against " + joinPath(programFolder(), "pop-207.zir") + " --runs 100");
    // The default six sample sizes apply here too.
    ASSERT_EQ(json["power"].size(), 6u);
    for (const auto& power : json["power"]) {
        EXPECT_GE(power.get<double>(), 0);
        EXPECT_LE(power.get<double>(), 1);
    }
}

TEST(PowerCommand, SameSeedSameCurveOnAnyThreadCount)
{
    // A fixed seed; the output must not depend on how runs are split over threads.
    const std::string arguments = "--against-prof 0,15,30,45,60,75,90 --sizes 20,50 --runs 300 --seed 12";
    const auto one = runCli("power", arguments + " --threads 1");
    ASSERT_EQ(one.status, 0) << one.err;
    // Compares the whole stdout byte for byte, so even the last digit of each share must match.
    EXPECT_EQ(one.out, runCli("power", arguments + " --threads 2").out);
}

class PowerFailures : public testing::TestWithParam<CliFailure> {};

TEST_P(PowerFailures, SayWhy)
{
    expectFailure(GetParam());
}

// The same message covers both neither form given and both forms given.
const std::string kEitherOr = "kelvara-cli power: give either --against FILE or --against-elev and --against-prof";

// Status 2 is reported for command-line errors, including a value count that does not match
// --layers, and status 1 for a file that cannot be loaded.
INSTANTIATE_TEST_SUITE_P(Inputs, PowerFailures,
    testing::Values(CliFailure{"power", "--runs 10", 2, kEitherOr}, CliFailure{"power", "--against a.zir --against-prof 1", 2, kEitherOr},
        CliFailure{"power", "--against-elev 1,2,3", 2,
            "kelvara-cli power: the second scenario: --elev needs 7 values for --layers 7, got 3"},
        CliFailure{"power", "--against-prof 0,1,2,3,4,5,6 --sizes 0,20", 2,
            "kelvara-cli power: --sizes must hold whole numbers from 1 to 1000"},
        CliFailure{"power", "--against-prof 0,1,2,3,4,5,6 --select 20", 2, "kelvara-cli power: --select has no meaning here"},
        CliFailure{"power", "--against-prof 0,1,2,3,4,x,6", 2,
            "kelvara-cli power: --against-prof holds a value that is not a number: \"x\""},
        CliFailure{"power", "--layers 11 --against-prof 0,1,2,3,4,5,6", 2,
            "kelvara-cli power: the second scenario: --prof needs 11 values for --layers 11, got 7"},
        CliFailure{"power", "--against-elev 0,10,20,30,40,50,60 --against-elev 0,1,2,3,4,5,6", 2,
            "kelvara-cli power: option --against-elev given twice"},
        CliFailure{"power", "--against a.zir --kind xls", 2, "kelvara-cli power: --kind must be cl, gra, ftz or ages, not xls"},
        CliFailure{"power", "--against /nonexistent.zir", 1,
            "Error occurred while trying to load file: /nonexistent.zir , please retry or check the file."}));

}  // namespace
}  // namespace kelvara
