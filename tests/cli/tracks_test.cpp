// kelvara-cli tracks, run as a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::expectFailure;
using cli_testing::runCli;
using cli_testing::scratchFolder;

// Panel options that every tracks run here shares; tests append a seed, profile, error or output
// file.
const std::string kPanel = "--crystals 60 --uranium 250 --vc-uranium 40 --squares 15 --vc-squares 30 "
                           "--one-to-one-age 120";

TEST(TracksCommand, GivesTheSampleAsStatsDoes)
{
    // The count checks below need every grain to get at least one square and some induced tracks.
    const auto json = cliJson("tracks", kPanel + " --extra-poisson 10 --seed 4");
    EXPECT_EQ(json["ngrain"], 60);
    EXPECT_EQ(json["mineral"], "Zircon");
    EXPECT_EQ(json["glass"], "CN_1");
    EXPECT_EQ(json["sample_kind"], 2);
    EXPECT_EQ(json["sq_area"], 100.0);
    ASSERT_EQ(json["grains"].size(), 60u);
    for (const auto& grain : json["grains"]) {
        EXPECT_GE(grain["squares"].get<double>(), 1);
        EXPECT_GT(grain["ni"].get<double>(), 0);
    }
    // Ages drawn among 101..200 Ma: the mean single-grain age lies near 150 Ma.
    EXPECT_NEAR(json["stats"]["mean"].get<double>(), 150.5, 15);
    EXPECT_EQ(json["captions"]["lblDATn"], "60");
}

// Everything but the loader's notices: the simulated irradiation is the settings' first one.
TEST(TracksCommand, WrittenSampleReadsBackTheSame)
{
    const std::string path = (scratchFolder() / "simulated.zir").string();
    // Stats reads the written file back, and the whole JSON must match what tracks printed for the
    // same sample.
    const auto simulated = cliJson("tracks", kPanel + " --extra-poisson 5 --seed 9 --write " + path);
    const auto loaded = cliJson("stats", path);
    EXPECT_EQ(loaded, simulated);
}

TEST(TracksCommand, SameSeedSameSample)
{
    // Same seed, byte-identical output; a different seed must change it.
    const auto first = runCli("tracks", kPanel + " --seed 3");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, runCli("tracks", kPanel + " --seed 3").out);
    EXPECT_NE(first.out, runCli("tracks", kPanel + " --seed 4").out);
}

TEST(TracksCommand, ProfileShapesTheAges)
{
    // A profile near 0 puts nearly all grains at the young end and one near 100 at the old end, so
    // the means must lie more than 50 Ma apart.
    const auto young = cliJson("tracks", kPanel + " --prof 0,0,0,0,0,0,10");
    const auto old = cliJson("tracks", kPanel + " --prof 90,100,100,100,100,100,100");
    EXPECT_LT(young["stats"]["mean"].get<double>() + 50, old["stats"]["mean"].get<double>());
}

// A file without its owner's write permission is kept, by its mode bits, even for the superuser
// the tests run as: each command that saves fails and leaves it as it was.
TEST(TracksCommand, ARefusedSaveKeepsAReadOnlyFile)
{
    const auto kept = scratchFolder() / "read-only.csv";
    const std::string demo = joinPath(programFolder(), "pop-207.zir");
    // Two saving commands, tracks writing a sample and fit writing its draws, both aimed at the
    // same read-only file.
    const std::pair<std::string, std::string> saves[] = {
        {"tracks", kPanel + " --write " + kept.string()},
        {"fit", demo + " --steps 100 --chains 2 --threads 1 --draws " + kept.string()}};
    for (const auto& [command, arguments] : saves) {
        // The file from the previous pass is still read-only, so it is removed before being
        // written again.
        std::filesystem::remove(kept);
        std::ofstream(kept) << "earlier";
        // Mode 0444 takes away write permission from everyone, owner included.
        std::filesystem::permissions(kept, static_cast<std::filesystem::perms>(0444));
        const auto run = runCli(command, arguments);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find(kept.string() + ": the file is read-only"), std::string::npos) << run.err;
        // The refused save must leave the earlier contents byte for byte.
        EXPECT_EQ(cli_testing::contentOf(kept), "earlier") << command;
    }
}

class TracksFailures : public testing::TestWithParam<CliFailure> {};

TEST_P(TracksFailures, SayWhy)
{
    expectFailure(GetParam());
}

// The panel without --crystals, so a case can leave it out or give it a bad value.
const std::string kWithoutCrystals
    = "--uranium 250 --vc-uranium 40 --squares 15 --vc-squares 30 --one-to-one-age 120";

// Bad or missing options exit with status 2, while a file that cannot be written or read exits
// with 1.
INSTANTIATE_TEST_SUITE_P(Inputs, TracksFailures,
    testing::Values(CliFailure{"tracks", kWithoutCrystals, 2, "kelvara-cli tracks: --crystals must be given"},
        CliFailure{"tracks", kWithoutCrystals + " --crystals ten", 2, "kelvara-cli tracks: --crystals is not a number: ten"},
        CliFailure{"tracks", kPanel + " --error 5", 2, "kelvara-cli tracks: --error has no meaning here"},
        // Out-of-range options are usage errors, as in every other subcommand.
        CliFailure{"tracks", kWithoutCrystals + " --crystals 0", 2,
            "kelvara-cli tracks: The number of crystals must be a whole number from 1 to 300."},
        CliFailure{"tracks", kWithoutCrystals + " --crystals 301", 2,
            "kelvara-cli tracks: The number of crystals must be a whole number from 1 to 300."},
        CliFailure{"tracks", kPanel + " --extra-poisson -1", 2,
            "kelvara-cli tracks: The coefficients of variation and the extra-Poissonal error must be from 0 to 200 %."},
        CliFailure{"tracks", kPanel + " --young -1e308", 2,
            "kelvara-cli tracks: --young: The ages must lie between -10000 and 10000 Ma."},
        CliFailure{"tracks", kPanel + " --write /nonexistent-folder/x.zir", 1, "The simulated sample could not be saved."},
        CliFailure{"tracks", kPanel + " --settings /nonexistent.set", 1,
            "Error occurred while trying to load file: /nonexistent.set , please retry or check the file."}));

}  // namespace
}  // namespace kelvara
