// The limits of every count option and the ranges of the age options: past them each command
// exits 2 with one line on stderr, before any long run starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_run.h"
#include "kelvara_test_paths.h"
#include "platform/paths.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace limits_test {

using cli_testing::CliFailure;
using cli_testing::runCli;

// The demo sample of the program folder, which the fit, peaks and compare cases below read; a
// refused option must stop the run before any long work on it starts.
const std::string kDemo = joinPath(programFolder(), "pop-207.zir");
// A fixture whose grain count, 300 by the expected message, lets steps times chains stay legal
// while the product with grains is too large: 1000000 x 4 = 4000000 is at most 10000000, but
// 1000000 x 4 x 300 = 1200000000 is over 1000000000.
const std::string kLarge = std::string(KELVARA_FIXTURES) + "/data/grains-300.zir";
// Options that every tracks case needs; the trailing space lets a case append its own options
// directly.
const std::string kTracks = "--uranium 250 --vc-uranium 40 --squares 15 --vc-squares 30 ";

// 101 sizes of 10 grains: one more than a curve takes.
std::string manySizes()
{
    // One size here and 100 more from the loop give 101 entries, one past the limit of 100; each
    // size of 10 is legal alone, so only the count can be refused.
    std::string sizes = "10";
    for (int size = 1; size <= 100; ++size)
        sizes += ",10";
    return sizes;
}

// Each parameter is one command line; refused() fills it with status 2 and the full first line of
// stderr.
class OverLimit : public testing::TestWithParam<CliFailure> {};

TEST_P(OverLimit, ExitsTwoWithOneLine)
{
    const CliFailure& failure = GetParam();
    // No output destination is given, so stdout is captured and must stay empty.
    const cli_testing::CliRun run = runCli(failure.command, failure.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // stderr must be exactly the expected line plus its newline; the newline count below then also
    // fails if the expected message itself holds a line break.
    EXPECT_EQ(run.err, failure.firstErrorLine + "\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

CliFailure refused(const std::string& command, const std::string& arguments, const std::string& reason)
{
    // Prefixes the command name as every subcommand's message does, e.g. "kelvara-cli fit: "
    // followed by the reason.
    return CliFailure{command, arguments, 2, "kelvara-cli " + command + ": " + reason};
}

// Cases are named by index because their arguments hold spaces, paths and commas that a test name
// cannot. Worked products: power with 100000 runs and sizes 1000+1000+1 = 2001 gives 200100000,
// just over 200000000; fit with 1000000 steps and 64 chains gives 64000000, over 10000000, while
// each count alone is within its range.
INSTANTIATE_TEST_SUITE_P(Counts, OverLimit,
    testing::Values(refused("envelope", "--runs 1000000", "--runs must be a whole number from 1 to 100000"),
        refused("envelope", "--runs 100000 --threads 65", "--threads must be a whole number from 1 to 64"),
        refused("power", "--against-elev 0,10,20,30,40,50,100 --against-prof 0,5,10,15,20,25,100 --runs 1000000 "
                         "--sizes 1000",
                "--runs must be a whole number from 1 to 100000"),
        refused("power", "--against-elev 0,10,20,30,40,50,100 --against-prof 0,5,10,15,20,25,100 --runs 100000 "
                         "--sizes 1000,1000,1",
                "--runs times the sum of --sizes must be at most 200000000, not 200100000"),
        refused("power", "--against-elev 0,10,20,30,40,50,100 --against-prof 0,5,10,15,20,25,100 --sizes 1001",
                "--sizes must hold whole numbers from 1 to 1000"),
        refused("power", "--against-elev 0,10,20,30,40,50,100 --against-prof 0,5,10,15,20,25,100 --sizes " + manySizes(),
                "--sizes holds at most 100 sizes"),
        refused("fit", kDemo + " --steps 1000001", "--steps must be a whole number from 100 to 1000000"),
        refused("fit", kDemo + " --chains 65", "--chains must be a whole number from 2 to 64"),
        refused("fit", kDemo + " --steps 1000000 --chains 64", "steps times chains must be at most 10000000, not 1000000 x 64"),
        refused("fit", kLarge + " --steps 1000000 --chains 4",
                "steps times chains times grains must be at most 1000000000, not 1000000 x 4 x 300"),
        refused("tracks", kTracks + "--one-to-one-age 120 --crystals 301",
                "The number of crystals must be a whole number from 1 to 300."),
        refused("synth", "--select 201", "--select: The number of crystals to select must be a whole number from 4 to 200."),
        refused("synth", "--nsel 1000", "--nsel: The number of crystals to select must be a whole number from 4 to 200."),
        refused("density", "--points 100001", "--points must be a whole number from 2 to 100000"),
        refused("peaks", kDemo + " --k 6", "--k must be 1 to 5, auto, min, min3 or min4, not 6"),
        refused("catchment", "dem.tif --layers 9", "--layers must be 7 or 11")),
    [](const testing::TestParamInfo<CliFailure>& info) { return "case" + std::to_string(info.index); });

// Age limits: 1e-320 is a positive subnormal double, so it passes a positive check but leaves old
// minus young far below 0.01 Ma. 100.005 - 100 = 0.005, 5.001 - 5 = 0.001 and 0.001 - 0 are
// likewise under 0.01; 1e308 and 1e20 are finite but above 20000.
INSTANTIATE_TEST_SUITE_P(Ranges, OverLimit,
    testing::Values(refused("density", "--bandwidth 1e308", "--bandwidth must be a positive number of at most 20000"),
        refused("density", "--bandwidth 1e20", "--bandwidth must be a positive number of at most 20000"),
        refused("tracks", kTracks + "--crystals 60 --one-to-one-age 1e-320",
                "The one-to-one age of the irradiation must be from 0.001 to 10000 Ma."),
        refused("synth", "--young 0 --old 1e-320", "--old must be at least 0.01 Ma above --young"),
        refused("compare", kDemo + " --young 100 --old 100.005", "--old must be at least 0.01 Ma above --young"),
        refused("envelope", "--young 0 --old 20000", "--old: The ages must lie between -10000 and 10000 Ma."),
        refused("density", "--young 5 --old 5.001", "--old must be at least 0.01 Ma above --young"),
        refused("power", "--against-elev 0,10,20,30,40,50,100 --against-prof 0,5,10,15,20,25,100 --young 0 --old 0.001",
                "--old must be at least 0.01 Ma above --young"),
        refused("fit", kDemo + " --young 1e-320 --old 0.005", "--old must be at least 0.01 Ma above --young")),
    [](const testing::TestParamInfo<CliFailure>& info) { return "case" + std::to_string(info.index); });

}  // namespace limits_test
}  // namespace
}  // namespace kelvara
