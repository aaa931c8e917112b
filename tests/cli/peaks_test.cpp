// kelvara-cli peaks, run as a program on the demo sample and on files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "cli_run.h"
#include "kelvara_test_paths.h"
#include "platform/paths.h"

namespace kelvara {
namespace {

using cli_testing::CliFailure;
using cli_testing::cliJson;
using cli_testing::expectFailure;
using cli_testing::runCli;

// The demo sample, holding two age populations as the tests below expect of it.
const std::string kTwoPopulations = joinPath(programFolder(), "pop-207.zir");

// ordered_json keeps keys in the order the program wrote them, so the returned list shows the
// output's order, not an alphabetical one.
std::vector<std::string> keysOf(const nlohmann::ordered_json& json)
{
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

nlohmann::ordered_json orderedJson(const std::string& arguments)
{
    // Runs the program directly, so stderr is kept for the failure message when the status is not
    // 0.
    const auto run = runCli("peaks", arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // On failure an empty object is returned instead of parsing, so the test's later checks fail
    // on missing keys rather than throwing on empty or partial output.
    return run.status == 0 ? nlohmann::ordered_json::parse(run.out) : nlohmann::ordered_json::object();
}

// The demo sample holds two populations: BIC finds them, and the output keeps its order.
TEST(PeaksCommand, FindsTheTwoPopulationsOfTheDemoSample)
{
    const auto json = orderedJson(kTwoPopulations);
    // Without --k the key list includes bic_by_k, the BIC for each k tried; the minimum age models
    // below drop it.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"k", "log_likelihood", "bic", "bic_by_k", "peaks"}));
    EXPECT_EQ(json["k"], 2);
    const auto bics = json["bic_by_k"].get<std::vector<double>>();
    // Five values, one for each k from 1 to 5; index 1 is therefore k = 2.
    ASSERT_EQ(bics.size(), 5u);
    // The chosen k is the one of least BIC, and that is the second entry, matching k = 2 above.
    EXPECT_EQ(json["bic"].get<double>(), *std::min_element(bics.begin(), bics.end()));
    EXPECT_EQ(json["bic"].get<double>(), bics[1]);
    ASSERT_EQ(json["peaks"].size(), 2u);
    double proportions = 0;
    for (const auto& peak : json["peaks"]) {
        EXPECT_EQ(keysOf(peak), (std::vector<std::string>{"age", "age_se", "age_se_with_calibration", "proportion",
                                    "proportion_se"}));
        // Adding the calibration error can only widen the error, so the combined value must exceed
        // the counts-only one.
        EXPECT_GT(peak["age_se_with_calibration"].get<double>(), peak["age_se"].get<double>());
        EXPECT_GT(peak["age_se"].get<double>(), 0);
        proportions += peak["proportion"].get<double>();
    }
    // Mixing proportions of all components sum to 1 within rounding.
    EXPECT_NEAR(proportions, 1, 1e-12);
    // Peaks come youngest first, so index 0 must fall in the young window and index 1 in the old
    // one.
    const double young = json["peaks"][0]["age"].get<double>();
    const double old = json["peaks"][1]["age"].get<double>();
    EXPECT_GT(young, 10);
    EXPECT_LT(young, 45);
    EXPECT_GT(old, 50);
    EXPECT_LT(old, 130);
}

// One component is the pooled age, with the pooled age's Poisson error, as stats reports it.
TEST(PeaksCommand, OneComponentIsThePooledAge)
{
    // stats reports the pooled age of the same file; peaks with one component must reproduce its
    // age and both its errors.
    const auto pooled = cliJson("stats", kTwoPopulations)["pooled_age"];
    const auto json = cliJson("peaks", kTwoPopulations + " --k 1");
    EXPECT_EQ(json["k"], 1);
    // Even when --k fixes the model, the BIC of all five k is still listed, and the reported bic
    // is that of k = 1.
    EXPECT_EQ(json["bic_by_k"].size(), 5u);
    EXPECT_EQ(json["bic"], json["bic_by_k"][0]);
    ASSERT_EQ(json["peaks"].size(), 1u);
    const auto& peak = json["peaks"][0];
    EXPECT_NEAR(peak["age"].get<double>(), pooled["t"].get<double>(), 1e-9);
    EXPECT_NEAR(peak["age_se"].get<double>(), pooled["se"].get<double>(), 1e-9);
    EXPECT_NEAR(peak["age_se_with_calibration"].get<double>(), pooled["se_with_calibration"].get<double>(), 1e-9);
    // A single component holds every grain, so its proportion is exactly 1 with no error.
    EXPECT_EQ(peak["proportion"], 1);
    EXPECT_EQ(peak["proportion_se"], 0);
}

// An activation sample has no zeta and no dosimeter: the counts-only error stands alone.
TEST(PeaksCommand, WithoutAKnownCalibrationErrorTheCalibratedErrorIsNull)
{
    // Fixture folder with its trailing slash, so file names can be appended directly.
    const std::string fixtures = std::string(KELVARA_FIXTURES) + "/data/";
    // The settings file is given explicitly, as the fixture is not a demo sample of the program
    // folder.
    const auto json = cliJson("peaks", fixtures + "activation.min --k 1 --settings " + fixtures + "lab.set");
    ASSERT_EQ(json["peaks"].size(), 1u);
    EXPECT_TRUE(json["peaks"][0]["age_se"].is_number());
    // The key is kept and written as null rather than left out, so the output layout does not
    // change with the sample.
    EXPECT_TRUE(json["peaks"][0].contains("age_se_with_calibration"));
    EXPECT_TRUE(json["peaks"][0]["age_se_with_calibration"].is_null());
}

TEST(PeaksCommand, MinimumAgeModelsGiveOnePeakWithSigmaAndMu)
{
    // --k min is reported as "min3", and the minimum age models report no bic_by_k.
    const auto three = orderedJson(kTwoPopulations + " --k min");
    EXPECT_EQ(keysOf(three), (std::vector<std::string>{"k", "log_likelihood", "bic", "peaks"}));
    EXPECT_EQ(three["k"], "min3");
    ASSERT_EQ(three["peaks"].size(), 1u);
    EXPECT_EQ(keysOf(three["peaks"][0]),
              (std::vector<std::string>{"age", "age_se", "age_se_with_calibration", "proportion", "proportion_se",
                  "sigma"}));
    const auto four = orderedJson(kTwoPopulations + " --k min4");
    EXPECT_EQ(four["k"], "min4");
    ASSERT_EQ(four["peaks"].size(), 1u);
    const auto& peak = four["peaks"][0];
    EXPECT_EQ(keysOf(peak), (std::vector<std::string>{"age", "age_se", "age_se_with_calibration", "proportion",
                                "proportion_se", "sigma", "mu"}));
    // The four-parameter model should fit at least as well as the three-parameter one; the 1e-6
    // margin allows for where each optimiser stops.
    EXPECT_GE(four["log_likelihood"].get<double>(), three["log_likelihood"].get<double>() - 1e-6);
    // The minimum age lies below the younger population's peak, the older grains' centre above it.
    const double youngPeak = cliJson("peaks", kTwoPopulations)["peaks"][0]["age"].get<double>();
    // The minimum age must not exceed the young peak by more than 10 %.
    EXPECT_LT(three["peaks"][0]["age"].get<double>(), youngPeak * 1.1);
    // In the four-parameter model the minimum age lies below mu, the centre of the older grains.
    EXPECT_LT(peak["age"].get<double>(), peak["mu"].get<double>());
}

// Three grains with tracks hold at most three components: bic_by_k lists three.
TEST(PeaksCommand, ListsTheBicOfAsManyComponentsAsGrains)
{
    // single.gra holds three grains with tracks, so bic_by_k is cut to k = 1 to 3 instead of 5.
    const auto json = cliJson("peaks", std::string(KELVARA_FIXTURES) + "/data/single.gra --k 1");
    EXPECT_EQ(json["bic_by_k"].size(), 3u);
    EXPECT_EQ(json["bic"], json["bic_by_k"][0]);
}

// A CSV of grain, age and error, in two groups near 25 and 80 Ma by the tests below.
const std::string kAgeTable = std::string(KELVARA_FIXTURES) + "/data/two-age-groups.csv";

// The fixture's ages and errors, read here without the program's reader.
std::vector<std::pair<double, double>> ageTableRows()
{
    // A missing file leaves the stream failed, so the loop reads nothing and an empty list
    // results.
    std::ifstream in(kAgeTable);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Skips blank lines, comments and any line starting with 'g', which covers a header line
        // beginning with "grain".
        if (line.empty() || line[0] == '#' || line[0] == 'g')
            continue;
        std::istringstream fields(line);
        std::string grain, age, error;
        // The first field, the grain label, is read only to step past it; std::stod throws if an
        // age or error field is not a number.
        std::getline(fields, grain, ',');
        std::getline(fields, age, ',');
        std::getline(fields, error, ',');
        rows.emplace_back(std::stod(age), std::stod(error));
    }
    return rows;
}

// An age table of two groups near 25 and 80 Ma: BIC finds both, with the output of count data.
TEST(PeaksCommand, FindsTheTwoGroupsOfAnAgeTable)
{
    // The same ordered check as for count data, showing that an age table gives the same output
    // layout.
    const auto json = orderedJson(kAgeTable);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"k", "log_likelihood", "bic", "bic_by_k", "peaks"}));
    EXPECT_EQ(json["k"], 2);
    ASSERT_EQ(json["bic_by_k"].size(), 5u);
    EXPECT_EQ(json["bic"], json["bic_by_k"][1]);
    ASSERT_EQ(json["peaks"].size(), 2u);
    EXPECT_EQ(keysOf(json["peaks"][0]), (std::vector<std::string>{"age", "age_se", "age_se_with_calibration",
                                                                    "proportion", "proportion_se"}));
    // The key is present but null, since only count data with a zeta and RhoD has a calibration
    // error.
    EXPECT_TRUE(json["peaks"][0]["age_se_with_calibration"].is_null()) << "an age table has no zeta or RhoD";
    EXPECT_NEAR(json["peaks"][0]["age"].get<double>(), 25, 2.5);
    EXPECT_NEAR(json["peaks"][1]["age"].get<double>(), 80, 8);
    // Only the first group's share is checked; with two components the second is its complement.
    EXPECT_NEAR(json["peaks"][0]["proportion"].get<double>(), 0.5, 0.01);
}

// One component is the weighted mean of the log ages, e^(Σ(z/s²)/Σ(1/s²)), with the error
// e^mean/√Σ(1/s²); --kind ages reads the table whatever its name.
TEST(PeaksCommand, OneComponentOfAnAgeTableIsTheWeightedMeanOfItsLogAges)
{
    // The reference is computed here from the rows. Worked example: an age of 25 Ma with error 2.5
    // gives s = 0.1, a weight of 1/0.01 = 100, and adds 100 x ln 25 to the weighted sum.
    double weightedSum = 0;
    double weights = 0;
    for (const auto& [age, error] : ageTableRows()) {
        // s is the relative error, which is the error of the log age to first order.
        const double s = error / age;
        weightedSum += std::log(age) / (s * s);
        weights += 1 / (s * s);
    }
    // Guards the division below; an empty or unreadable fixture would otherwise give NaN and a
    // misleading comparison.
    ASSERT_GT(weights, 0);
    const double mean = std::exp(weightedSum / weights);
    // --kind ages makes the program read the file as an age table rather than choosing a reader by
    // extension.
    const auto json = cliJson("peaks", kAgeTable + " --k 1 --kind ages");
    ASSERT_EQ(json["peaks"].size(), 1u);
    // Tolerances are relative, 1e-9 times the age, so the check holds whatever the scale of the
    // ages.
    EXPECT_NEAR(json["peaks"][0]["age"].get<double>(), mean, 1e-9 * mean);
    EXPECT_NEAR(json["peaks"][0]["age_se"].get<double>(), mean / std::sqrt(weights), 1e-9 * mean);
    EXPECT_EQ(json["peaks"][0]["proportion"], 1);
}

// The minimum age of an age table lies near its younger group; min4 adds the older grains' centre.
TEST(PeaksCommand, MinimumAgeModelsTakeAgeTables)
{
    // On an age table --k min is also reported as "min3", and its peak carries sigma as on count
    // data.
    const auto three = orderedJson(kAgeTable + " --k min");
    EXPECT_EQ(three["k"], "min3");
    ASSERT_EQ(three["peaks"].size(), 1u);
    EXPECT_EQ(keysOf(three["peaks"][0]),
              (std::vector<std::string>{"age", "age_se", "age_se_with_calibration", "proportion", "proportion_se",
                                        "sigma"}));
    EXPECT_NEAR(three["peaks"][0]["age"].get<double>(), 25, 2.5);
    const auto four = orderedJson(kAgeTable + " --k min4");
    ASSERT_EQ(four["peaks"].size(), 1u);
    // In the min4 result the centre mu must lie above the minimum age.
    EXPECT_GT(four["peaks"][0]["mu"].get<double>(), four["peaks"][0]["age"].get<double>());
}

// Each parameter is one refused command line; expectFailure checks its status and first stderr
// line.
class PeaksFailures : public testing::TestWithParam<CliFailure> {};

TEST_P(PeaksFailures, SayWhy)
{
    expectFailure(GetParam());
}

// A grain-age file with no grain holding tracks, which peaks refuses.
const std::string kAgesOnly = std::string(KELVARA_FIXTURES) + "/data/ages-only.gra";
// A composite of several samples, which peaks refuses.
const std::string kComposite = std::string(KELVARA_FIXTURES) + "/data/composite.gra";
// Three grains with tracks: too few for four components or the minimum age model.
const std::string kThreeGrains = std::string(KELVARA_FIXTURES) + "/data/single.gra";
// Three ages with errors: too few for four components or the minimum age model.
const std::string kThreeAges = std::string(KELVARA_FIXTURES) + "/data/three-ages.csv";
// The shared start of the --k error; each case appends the rejected text, e.g. "0", "two" or
// "min5".
const std::string kBadK = "kelvara-cli peaks: --k must be 1 to 5, auto, min, min3 or min4, not ";

INSTANTIATE_TEST_SUITE_P(Inputs, PeaksFailures,
    testing::Values(CliFailure{"peaks", "", 2, "kelvara-cli peaks: give exactly one sample file"},
        CliFailure{"peaks", "a.zir b.zir", 2, "kelvara-cli peaks: give exactly one sample file"},
        CliFailure{"peaks", "a.zir --k 0", 2, kBadK + "0"}, CliFailure{"peaks", "a.zir --k 6", 2, kBadK + "6"},
        CliFailure{"peaks", "a.zir --k two", 2, kBadK + "two"}, CliFailure{"peaks", "a.zir --k min5", 2, kBadK + "min5"},
        CliFailure{"peaks", "a.zir --k 2 --k 3", 2, "kelvara-cli peaks: option --k given twice"},
        CliFailure{"peaks", "a.zir --kind xls", 2, "kelvara-cli peaks: --kind must be cl, gra, ftz or ages, not xls"},
        CliFailure{"peaks", "/nonexistent.zir", 1,
            "Error occurred while trying to load file: /nonexistent.zir , please retry or check the file."},
        CliFailure{"peaks", kAgesOnly, 1, "kelvara-cli peaks: peaks need track counts: " + kAgesOnly + " has no grain with Ns + Ni > 0"},
        CliFailure{"peaks", kComposite, 1, "kelvara-cli peaks: peaks need a single sample: " + kComposite + " is a composite of several"},
        CliFailure{"peaks", kThreeGrains + " --k 4", 1, "kelvara-cli peaks: 4 components need at least as many grains with tracks, not 3"},
        CliFailure{"peaks", kThreeGrains + " --k min", 1,
            "kelvara-cli peaks: the minimum age model of 3 parameters needs at least 4 grains with tracks, not 3"},
        CliFailure{"peaks", kThreeAges + " --k 4", 1, "kelvara-cli peaks: 4 components need at least as many ages, not 3"},
        CliFailure{"peaks", kThreeAges + " --k min4", 1,
            "kelvara-cli peaks: the minimum age model of 4 parameters needs at least 5 grains, not 3"}));

}  // namespace
}  // namespace kelvara
