// GDAL is mapped only by a process that reads a raster or an outline: its module is opened on first
// use, and a process without it says so when it needs it.
#include <gtest/gtest.h>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

using cli_testing::runCli;

const std::string kDemoDem = joinPath(programFolder(), "demo-catchment-dem.tif");

// The run's messages with the dynamic loader's report of every library it loads.
cli_testing::CliRun runReportingLibraries(const std::string& command, const std::string& arguments)
{
    const auto run = runCli(command, arguments, "/dev/null", "LD_DEBUG=libs");
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
}

bool mapsGdal(const cli_testing::CliRun& run)
{
    return run.err.find("libgdal.so") != std::string::npos;
}

TEST(GdalLoading, ASampleStatisticsProcessNeverMapsGdal)
{
    const auto run = runReportingLibraries("stats", joinPath(programFolder(), "pop-207.zir"));
    // The loader reports at all (else the check below would pass whatever is mapped).
    EXPECT_NE(run.err.find("calling init:"), std::string::npos) << run.err;
    EXPECT_FALSE(mapsGdal(run)) << run.err;
}

TEST(GdalLoading, ReadingADemMapsGdal)
{
    EXPECT_TRUE(mapsGdal(runReportingLibraries("catchment", kDemoDem)));
}

TEST(GdalLoading, AMissingModuleIsNamedWhenADemIsRead)
{
    const auto missing = (cli_testing::scratchFolder() / "kelvara-gdal.so").string();
    const auto run = runCli("catchment", kDemoDem, "", "KELVARA_GDAL_MODULE=" + missing);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "kelvara-cli catchment: " + kDemoDem + ": reading it needs Kelvara's GDAL module, which is not installed "
              "(looked for " + missing + ")");
}

}  // namespace
}  // namespace kelvara
