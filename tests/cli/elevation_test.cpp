// kelvara-cli elevation, run as a program on elevation files that load and files that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"
#include "platform/paths.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace elevation_test {

// Holds the result of one run, with the first two lines of stderr kept apart so a test can check
// the message and the reason one by one. status starts at -1 before a run fills it.
struct ElevationRun {
    int status = -1;
    std::string out;
    std::string errFirstLine;
    std::string errSecondLine;
};

// Runs `kelvara-cli elevation` with arguments already quoted for the shell.
ElevationRun runElevation(const std::string& arguments)
{
    const cli_testing::CliRun run = cli_testing::runCli("elevation", arguments);
    ElevationRun result{run.status, run.out, {}, {}};
    std::istringstream err(run.err);
    // getline leaves a field empty when stderr has fewer lines than two.
    std::getline(err, result.errFirstLine);
    std::getline(err, result.errSecondLine);
    return result;
}

std::string fixture(const std::string& name)
{
    return std::string(KELVARA_FIXTURES) + "/elevation/" + name;
}

TEST(ElevationCommand, PrintsTheRowsSumsAndCaptions)
{
    const ElevationRun run = runElevation(fixture("three_records.csv"));
    ASSERT_EQ(run.status, 0) << run.errFirstLine;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["rows"], 3);
    // The elevations and frequencies come back in file order.
    EXPECT_EQ(json["elev"], nlohmann::json({400, 600, 800}));
    EXPECT_EQ(json["freq"], nlohmann::json({1.5, 4.2, 7}));
    ASSERT_EQ(json["cum"].size(), 3u);
    // cum is the running sum of freq: 1.5, 5.7, 12.7. EXPECT_DOUBLE_EQ allows a few ULPs, since
    // 1.5 + 4.2 + 7 is not exact in binary.
    EXPECT_DOUBLE_EQ(json["cum"][2].get<double>(), 12.7);
    EXPECT_EQ(json["max_caption"], "1000");
    EXPECT_EQ(json["file_title"], "three_records.csv");
}

TEST(ElevationCommand, TheShippedHypsometry)
{
    const ElevationRun run = runElevation(joinPath(programFolder(), "gurktal.csv"));
    ASSERT_EQ(run.status, 0) << run.errFirstLine;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["rows"], 100);
    EXPECT_EQ(json["elev"][0], 500);
    EXPECT_EQ(json["max_caption"], "3000");
    // The 100 cumulative rows must reach 100 to within 0.01.
    EXPECT_NEAR(json["cum"][99].get<double>(), 100, 0.01);
}

TEST(ElevationCommand, AFailedLoadGivesTheMessageAndTheReason)
{
    const std::string path = fixture("header_line.csv");
    const ElevationRun run = runElevation(path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errFirstLine,
              "Error occurred while trying to load file: " + path + " , please retry or check the file.");
    EXPECT_EQ(run.errSecondLine, path + ":1: elevation is not a number: \"elevation\"");

    const ElevationRun missing = runElevation(fixture("no_such_file.csv"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errSecondLine, fixture("no_such_file.csv") + ": file not found");
}

TEST(ElevationCommand, UsageErrors)
{
    // Each argument list must exit with 2 and print nothing on stdout. The rfind check at 0 is a
    // starts-with test on the command's prefix.
    for (const std::string arguments : {"", "a.csv b.csv", "--rows 3 a.csv"}) {
        SCOPED_TRACE(arguments);
        const ElevationRun run = runElevation(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errFirstLine.rfind("kelvara-cli elevation: ", 0), 0u) << run.errFirstLine;
    }
}

}  // namespace elevation_test
}  // namespace
}  // namespace kelvara
