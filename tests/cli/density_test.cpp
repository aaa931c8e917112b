/*
 * Runs kelvara-cli density on the demo sample and on synthetic ages and checks the grid it
 * returns, how the bandwidth is chosen and that each estimate's area comes to one. It then checks
 * that each bad option combination exits with its expected status and first message: 2 for a usage
 * mistake, 1 for a file that fails to load.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cli_run.h"
#include "platform/paths.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace density_test {

using namespace cli_testing;

std::string demo(const std::string& name)
{
    return joinPath(programFolder(), name);
}

// Trapezoidal area under density over x. Each interval uses its own width, so uneven log grids
// work too: x = {0,1,2} with density {0,1,0} gives 0.5 + 0.5 = 1.
double areaOf(const nlohmann::json& result)
{
    const std::vector<double> x = result["x"];
    const std::vector<double> density = result["density"];
    double area = 0;
    for (std::size_t index = 1; index < x.size(); ++index)
        area += (x[index] - x[index - 1]) * (density[index] + density[index - 1]) / 2;
    return area;
}

TEST(DensityCommand, AMeasuredSampleByTheDiffusionBandwidth)
{
    const auto result = cliJson("density", demo("pop-207.zir"));
    EXPECT_EQ(result["bandwidth_method"], "botev");
    EXPECT_GT(result["bandwidth"].get<double>(), 0);
    EXPECT_EQ(result["log"], false);
    ASSERT_EQ(result["x"].size(), 512u);
    ASSERT_EQ(result["density"].size(), 512u);
    EXPECT_GE(result["x"][0].get<double>(), 0);
    // A density over the grid must integrate to 1 within 1e-9.
    EXPECT_NEAR(areaOf(result), 1, 1e-9);
    // The keys in the documented order.
    EXPECT_EQ(result.dump().substr(0, 13), "{\"bandwidth\":");
}

TEST(DensityCommand, OptionsShapeTheEstimate)
{
    const auto log = cliJson("density", demo("pop-207.zir") + " --log --points 100");
    EXPECT_EQ(log["log"], true);
    ASSERT_EQ(log["x"].size(), 100u);
    // Log-spaced: equal ratios between neighbours.
    const double first = log["x"][1].get<double>() / log["x"][0].get<double>();
    const double last = log["x"][99].get<double>() / log["x"][98].get<double>();
    EXPECT_NEAR(first, last, 1e-9);
    EXPECT_LT(log["bandwidth"].get<double>(), 2) << "a bandwidth in log units";
    // The log grid is checked with a looser tolerance of 1e-6.
    EXPECT_NEAR(areaOf(log), 1, 1e-6);

    const auto given = cliJson("density", demo("pop-207.zir") + " --bandwidth 7.5");
    EXPECT_EQ(given["bandwidth_method"], "given");
    EXPECT_EQ(given["bandwidth"], 7.5);

    const auto pdp = cliJson("density", demo("pop-207.zir") + " --pdp");
    // A PDP uses no kernel bandwidth, so both bandwidth keys come out null.
    EXPECT_TRUE(pdp["bandwidth"].is_null());
    EXPECT_TRUE(pdp["bandwidth_method"].is_null());
    EXPECT_NEAR(areaOf(pdp), 1, 1e-9);
}

TEST(DensityCommand, WithoutAFileTheSyntheticWorkingSet)
{
    const auto wide = cliJson("density", "--young 100 --old 200");
    const auto narrow = cliJson("density", "--young 100 --old 120");
    // The wider age range of 100..200 Ma must give a larger bandwidth than 100..120 Ma.
    EXPECT_GT(wide["bandwidth"].get<double>(), narrow["bandwidth"].get<double>());
    EXPECT_NEAR(areaOf(wide), 1, 1e-9);
}

class DensityFailures : public testing::TestWithParam<CliFailure> {};

TEST_P(DensityFailures, SayWhy)
{
    expectFailure(GetParam());
}

// A bandwidth of 0 falls outside the range of above 0 up to 20000, and a points value of 1 lies
// below the minimum of 2. Only the missing file exits with 1.
INSTANTIATE_TEST_SUITE_P(Inputs, DensityFailures,
    testing::Values(
        CliFailure{"density", "--pdp", 2, "kelvara-cli density: --pdp needs a sample file: synthetic ages carry no errors"},
        CliFailure{"density", "a.zir --pdp --bandwidth 3", 2, "kelvara-cli density: --pdp takes neither --bandwidth nor --adaptive"},
        CliFailure{"density", "--bandwidth 0", 2, "kelvara-cli density: --bandwidth must be a positive number of at most 20000"},
        CliFailure{"density", "--bandwidth x", 2, "kelvara-cli density: --bandwidth is not a number: x"},
        CliFailure{"density", "--points 1", 2, "kelvara-cli density: --points must be a whole number from 2 to 100000"},
        CliFailure{"density", "a.zir b.zir", 2, "kelvara-cli density: give at most one sample file"},
        CliFailure{"density", "a.zir --kind xls", 2, "kelvara-cli density: --kind must be cl, gra, ftz or ages, not xls"},
        CliFailure{"density", "--svg out", 2, "kelvara-cli density: --svg has no meaning here"},
        CliFailure{"density", "/nonexistent.zir", 1,
            "Error occurred while trying to load file: /nonexistent.zir , please retry or check the file."}));

}  // namespace density_test
}  // namespace
}  // namespace kelvara
