// kelvara-cli compare, and the central and pooled ages that kelvara-cli stats adds.
#include <gtest/gtest.h>

#include <cmath>

#include "cli_run.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

using namespace cli_testing;

std::string demo(const std::string& name)
{
    return joinPath(programFolder(), name);
}

// Builds a path under the data folder of KELVARA_FIXTURES, with the separators written out rather
// than passed through joinPath.
std::string fixture(const std::string& name)
{
    return std::string(KELVARA_FIXTURES) + "/data/" + name;
}

TEST(CompareCommand, SetsTheWorkingSetAgainstTheMeasuredAges)
{
    const auto json = cliJson("compare", demo("demo-apatite.apa"));
    // Collects the top-level keys in the order items() yields them, so the comparison checks that
    // exactly these five keys exist and that no other key does.
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ks", "ks_method", "kuiper", "n_measured", "n_working_set"}));
    // As in the window, the working set follows the measured grain count.
    EXPECT_EQ(json["n_working_set"], 30);
    EXPECT_EQ(json["n_measured"], 30);
    EXPECT_EQ(json["ks_method"], "exact");
    const double d = json["ks"]["d"].get<double>();
    EXPECT_GT(d, 0);
    EXPECT_LE(d, 1);
    // Kuiper V is D+ plus D-, and the Kolmogorov–Smirnov D is the larger of the two, so V can
    // never fall below D for any two samples.
    EXPECT_GE(json["kuiper"]["v"].get<double>(), d);
    EXPECT_GE(json["ks"]["p"].get<double>(), 0);
    EXPECT_LE(json["kuiper"]["p"].get<double>(), 1);
}

TEST(CompareCommand, TakesTheSynthOptions)
{
    // --nsel 60 sets the working set to 60 ages, while n_measured stays at the 100 grains of the
    // sample.
    const auto narrow = cliJson("compare", demo("pop-207.zir") + " --young 10 --old 120 --nsel 60 --seed 7");
    EXPECT_EQ(narrow["n_working_set"], 60);
    EXPECT_EQ(narrow["n_measured"], 100);
    const auto wide = cliJson("compare", demo("pop-207.zir"));
    // Ages of 10..120 Ma lie far closer to the sample's 20..90 Ma than the default 100..200 Ma.
    EXPECT_LT(narrow["ks"]["d"].get<double>(), wide["ks"]["d"].get<double>());
    // With the default range the two sets barely overlap: D above 0.9 and p below 1e-30, yet p
    // must stay above zero rather than underflow to 0.
    EXPECT_GT(wide["ks"]["d"].get<double>(), 0.9);
    EXPECT_LT(wide["ks"]["p"].get<double>(), 1e-30);
    EXPECT_GT(wide["ks"]["p"].get<double>(), 0);
}

TEST(CompareCommand, WritesTheComparisonPlots)
{
    // The folder is created before the run, so the test does not depend on the command creating
    // it.
    const auto folder = scratchFolder() / "plots";
    std::filesystem::create_directories(folder);
    const CliRun run = runCli("compare", demo("pop-207.zir") + " --svg " + folder.string());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"radial.svg", "cdf.svg", "pictDist.svg"}) {
        const std::string svg = contentOf(folder / name);
        // rfind with start position 0 can only match at the very beginning, so this checks that
        // each file opens with the XML declaration.
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << name;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;
    }
    EXPECT_NE(contentOf(folder / "radial.svg").find("Central age "), std::string::npos);
    // The dash in "Kolmogorov–Smirnov" is an en dash, and it must match the plot text byte for
    // byte.
    EXPECT_NE(contentOf(folder / "cdf.svg").find("Kolmogorov–Smirnov D = "), std::string::npos);
    // The measured sample behind the synthetic bars: filled light red boxes.
    EXPECT_NE(contentOf(folder / "pictDist.svg").find("fill=\"#ff0000\""), std::string::npos);
}

TEST(CompareCommand, TakesTheGrainsThatHaveAnAge)
{
    // Five grains, one of them without induced tracks.
    const auto json = cliJson("compare", fixture("version33.zir") + " --settings " + fixture("lab.set"));
    // n_measured counts only the four grains with an age, while n_working_set keeps all five.
    EXPECT_EQ(json["n_measured"], 4);
    EXPECT_EQ(json["n_working_set"], 5);
    EXPECT_TRUE(json["ks"].is_object());
}

// Neither a comparison nor a power curve can be made without a single-grain age: here a single
// grain-age sample whose grains have no counts (a CL data file without induced tracks is refused
// as it loads).
TEST(CompareCommand, ASampleWithoutAgesIsRefusedAsPowerRefusesIt)
{
    const std::filesystem::path file = std::string(KELVARA_FIXTURES) + "/data/ages-only.gra";
    const std::string refusal = "The sample has no single-grain ages to draw from.";
    // compare and power --against both refuse the sample with status 1 and the same message.
    expectFailure(CliFailure{"compare", file.string(), 1, refusal});
    expectFailure(CliFailure{"power", "--runs 10 --against " + file.string(), 1, refusal});
}

// One refused command line: name labels the generated test, status is the expected exit code and
// firstLine the expected first line of stderr.
struct UsageCase {
    const char* name;
    std::string arguments;
    int status;
    std::string firstLine;
};

// gtest calls this to print the parameter in failure messages; printing only the name keeps them
// short.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompareRefusalTest : public testing::TestWithParam<UsageCase> {};

TEST_P(CompareRefusalTest, Refuses)
{
    const CliRun run = runCli("compare", GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    // Cuts stderr at its first newline; if there is no newline, find gives npos and substr keeps
    // the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().firstLine);
}

// Usage mistakes exit with 2 and a file that fails to load exits with 1. --young 300 given alone
// lies above the default --old of 200, so it is refused. The lambda turns each name into the
// suffix of its test.
INSTANTIATE_TEST_SUITE_P(Arguments, CompareRefusalTest,
    testing::Values(UsageCase{"no_file", "", 2, "kelvara-cli compare: give exactly one sample file"},
        UsageCase{"two_files", "a.zir b.zir", 2, "kelvara-cli compare: give exactly one sample file"},
        UsageCase{"bad_kind", "a.zir --kind xls", 2, "kelvara-cli compare: --kind must be cl, gra, ftz or ages, not xls"},
        UsageCase{"kind_twice", "a.zir --kind cl --kind gra", 2, "kelvara-cli compare: option --kind given twice"},
        UsageCase{"settings_without_value", "a.zir --settings", 2,
            "kelvara-cli compare: option --settings needs a value"},
        UsageCase{"bad_synth_option", "a.zir --young 300", 2, "kelvara-cli compare: --young must be below --old"},
        UsageCase{"empty_svg_folder", "a.zir --svg ''", 2, "kelvara-cli compare: --svg needs the name of a folder"},
        UsageCase{"unknown_option", "a.zir --colour red", 2, "kelvara-cli compare: unknown option --colour"},
        UsageCase{"missing_file", "/no/such/pop.zir", 1,
            "Error occurred while trying to load file: /no/such/pop.zir , please retry or check the file."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatsCommand, GivesTheCentralAndPooledAgesAndTheGrainErrors)
{
    const auto json = cliJson("stats", demo("pop-207.zir"));
    const auto& central = json["central_age"];
    for (const char* key : {"t", "se", "disp", "disp_se", "iterations"})
        EXPECT_TRUE(central[key].is_number()) << key;
    // The iteration count must lie between 2 and 999.
    EXPECT_GE(central["iterations"].get<int>(), 2);
    EXPECT_LT(central["iterations"].get<int>(), 1000);
    // Two populations: the dispersion is large and the 20-pass value of the panel is near it.
    EXPECT_GT(central["disp"].get<double>(), 0.3);
    // The central age's dispersion must agree with the one in the stats block to within 0.01.
    EXPECT_NEAR(central["disp"].get<double>(), json["stats"]["disp"].get<double>(), 0.01);
    EXPECT_LT(central["t"].get<double>(), json["stats"]["mean"].get<double>());
    EXPECT_GT(json["pooled_age"]["t"].get<double>(), 0);
    EXPECT_GT(json["pooled_age"]["se"].get<double>(), 0);
    // Every grain of pop-207.zir must have a positive age error.
    for (const auto& grain : json["grains"])
        EXPECT_GT(grain["age_se"].get<double>(), 0);
}

// A single-source sample: no dispersion, no symmetric error, an interval from 0 instead.
TEST(StatsCommand, ASampleWithoutOverdispersionHasADispersionIntervalFromZero)
{
    const auto json = cliJson("stats", fixture("single-source-300.zir") + " --settings " + fixture("lab.set"));
    const auto& central = json["central_age"];
    EXPECT_EQ(central["disp"].get<double>(), 0);
    // With a dispersion of exactly 0, disp_se is null rather than a number.
    EXPECT_TRUE(central["disp_se"].is_null());
    EXPECT_LT(central["iterations"].get<int>(), 5);
    // With no dispersion, the central and pooled ages must agree to 1e-9.
    EXPECT_NEAR(central["t"].get<double>(), json["pooled_age"]["t"].get<double>(), 1e-9);
    // disp_ci95 is a [low, high] pair: low is exactly 0 and high lies between 0 and 0.2.
    ASSERT_EQ(central["disp_ci95"].size(), 2u);
    EXPECT_EQ(central["disp_ci95"][0].get<double>(), 0);
    EXPECT_GT(central["disp_ci95"][1].get<double>(), 0);
    EXPECT_LT(central["disp_ci95"][1].get<double>(), 0.2);

    // An overdispersed sample's interval holds its dispersion.
    const auto two = cliJson("stats", demo("pop-207.zir"))["central_age"];
    EXPECT_LT(two["disp_ci95"][0].get<double>(), two["disp"].get<double>());
    EXPECT_GT(two["disp_ci95"][1].get<double>(), two["disp"].get<double>());
}

TEST(StatsCommand, ZeroTrackAndNoInducedTrackGrainsHaveTheirErrors)
{
    const auto json = cliJson("stats", fixture("version33.zir") + " --settings " + fixture("lab.set"));
    // Indexes are zero-based positions in the grains array. Grain 1 must have a positive error and
    // grain 2 a null one.
    EXPECT_GT(json["grains"][1]["age_se"].get<double>(), 0);
    EXPECT_TRUE(json["grains"][2]["age_se"].is_null());
}

// pop-207.zir with the demo settings: zircon on CN_1, zeta 124.6 ± 3.1 from the settings,
// irradiation 207 with ND 4850. An activation sample has no zeta and no dosimeter: null.
TEST(StatsCommand, GivesTheErrorsWithTheCalibrationNextToTheCountsOnlyOnes)
{
    const auto json = cliJson("stats", demo("pop-207.zir"));
    // Relative variance of zeta plus that of the ND count: (3.1/124.6)^2 ≈ 0.000619 plus 1/4850 ≈
    // 0.000206, about 0.000825 in all.
    const double calibration2 = std::pow(3.1 / 124.6, 2) + 1 / 4850.0;
    for (const char* key : {"central_age", "pooled_age"}) {
        const auto& age = json[key];
        // (1 - e^(-λt)) / λ with λ per Ma.
        const double slope = -std::expm1(-1.55125e-4 * age["t"].get<double>()) / 1.55125e-4;
        // Calibration is added to se in quadrature. At t = 100 Ma, slope² × 0.000825 ≈ 8.1 Ma²,
        // which adds about 2.85 Ma before the square root of the sum is taken.
        EXPECT_NEAR(age["se_with_calibration"].get<double>(),
            std::sqrt(std::pow(age["se"].get<double>(), 2) + slope * slope * calibration2), 1e-9)
            << key;
    }
    const auto activation = cliJson("stats", fixture("activation.min") + " --settings " + fixture("lab.set"));
    for (const char* key : {"central_age", "pooled_age"}) {
        ASSERT_TRUE(activation[key].is_object()) << key;
        EXPECT_TRUE(activation[key]["se"].is_number()) << key;
        // The key must be present and hold null: a missing key would fail contains.
        EXPECT_TRUE(activation[key].contains("se_with_calibration")) << key;
        EXPECT_TRUE(activation[key]["se_with_calibration"].is_null()) << key;
    }
}

TEST(StatsCommand, ACompositeSampleHasNoCentralAge)
{
    const auto json = cliJson("stats", fixture("composite.gra"));
    // A composite sample gives neither age: both keys are null.
    EXPECT_TRUE(json["central_age"].is_null());
    EXPECT_TRUE(json["pooled_age"].is_null());
}

TEST(StatsCommand, TheTableEndsWithTheCentralAndPooledAges)
{
    // The table and the JSON come from separate runs on the same file, and the expected text is
    // rebuilt from the JSON values with the same "0.0#" mask.
    const CliRun run = runCli("stats", demo("pop-207.zir") + " --table");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = cliJson("stats", demo("pop-207.zir"));
    const auto& central = json["central_age"];
    const auto& pooled = json["pooled_age"];
    // The dispersion and its error are multiplied by 100 to print as percent.
    const std::string expected = "Central age:          " + formatMask(central["t"].get<double>(), "0.0#") + " +/- "
        + formatMask(central["se"].get<double>(), "0.0#") + " (+/- "
        + formatMask(central["se_with_calibration"].get<double>(), "0.0#")
        + " with zeta, RhoD) Ma\n  dispersion          "
        + formatMask(100 * central["disp"].get<double>(), "0.0#") + " +/- "
        + formatMask(100 * central["disp_se"].get<double>(), "0.0#") + " % ("
        + std::to_string(central["iterations"].get<int>()) + " passes)\nPooled age:           "
        + formatMask(pooled["t"].get<double>(), "0.0#") + " +/- " + formatMask(pooled["se"].get<double>(), "0.0#")
        + " (+/- " + formatMask(pooled["se_with_calibration"].get<double>(), "0.0#") + " with zeta, RhoD) Ma\n";
    // The search matches only if the chi-squared line comes directly before the central and pooled
    // block, with nothing between them.
    EXPECT_NE(run.out.find("P(chi^2) (%)          " + json["captions"]["lblDATkhi"].get<std::string>() + "\n" + expected),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace kelvara
