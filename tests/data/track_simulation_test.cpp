/*
 * Tests the track-count simulator. simulatedCalibration derives zeta, RhoD and a one-to-one factor
 * for a one-to-one age, expectedCounts gives the mean Ns and Ni of a grain, countsOverview
 * averages them over ages, and simulateTrackCounts draws a whole MeasuredData sample from a seeded
 * generator. Worked values check the calibration by hand. Statistical tests run CALCnumbersDAT on
 * simulated samples and check that ages, chi-square probability and dispersion stay within
 * tolerances derived from counting statistics. checkTrackCountModel must refuse each out-of-range
 * input with its own message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>

#include "data/grain_records.h"
#include "data/measured_ages.h"
#include "data/track_simulation.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using testing_files::SettingsParts;
using testing_files::settingsFrom;

// Default constants shared by every call, so simulation and age calculation use the same values.
const AgeConstants kConstants{};

std::vector<double> diagonalAges()
{
    // 100 ages, 101, 102, …, 200 Ma, used as the synthetic distribution where the ages themselves
    // do not matter.
    std::vector<double> ages(100);
    std::iota(ages.begin(), ages.end(), 101.0);
    return ages;
}

MeasuredData simulated(const TrackCountModel& model, const std::vector<double>& ages, std::uint64_t seed,
                       const Settings& settings)
{
    // A fresh generator per call makes the sample depend only on its arguments and the seed.
    UniformGenerator generator(seed);
    return simulateTrackCounts(model, ages, settings, kConstants, generator);
}

// The worked example of the header: T = 100 Ma, zeta 124.6, g = 0.5; 150 Ma, 300 ppm, 20 squares.
TEST(TrackSimulation, OneGrainByHand)
{
    Settings settings;
    // ZetaFromSetting 1 takes the zeta from ZetaTab[2][1], mineral 2 on glass 1.
    settings.ZetaFromSetting = Value::integer(1);
    settings.ZetaTab[2][1] = 124.6;
    const SimulatedCalibration calibration = simulatedCalibration(100, settings, kConstants);
    EXPECT_EQ(calibration.zeta, 124.6);
    EXPECT_NEAR(calibration.oneToOneFactor, 0.015633443397007177, 1e-15);
    EXPECT_NEAR(calibration.rhoD, 16.176509025633994, 1e-12);
    const ExpectedCounts counts = expectedCounts(calibration, kConstants, 150, 300, 20, 1);
    EXPECT_NEAR(counts.ni, 243.86697023568834, 1e-10);
    EXPECT_NEAR(counts.ns, 367.2264320641226, 1e-10);
    // Only the last argument differs, and ns scales with it: 1.1 gives 1.1 × 367.23.
    EXPECT_NEAR(expectedCounts(calibration, kConstants, 150, 300, 20, 1.1).ns, 1.1 * counts.ns, 1e-10);
}

TEST(TrackSimulation, CountsOverviewAveragesTheExpectedCounts)
{
    Settings settings;
    settings.ZetaFromSetting = Value::integer(1);
    settings.ZetaTab[2][1] = 124.6;
    TrackCountModel model;
    // A default model reproduces the 367.23 of the hand example, so its defaults match that
    // example's 300 ppm, 20 squares and one-to-one age of 100 Ma.
    const CountsOverview single = countsOverview(model, {150}, settings, kConstants);
    EXPECT_NEAR(single.averageNs, 367.2264320641226, 1e-10);
    EXPECT_NEAR(single.ratio, 1.505847354847653, 1e-13);
    // At 100 Ma, the one-to-one age, the ratio is 1 and Ns equals the 243.87 of Ni, so the pair
    // averages 243.87 with 367.23 and 1 with 1.5058.
    const CountsOverview pair = countsOverview(model, {100, 150}, settings, kConstants);
    EXPECT_NEAR(pair.averageNs, (243.86697023568834 + 367.2264320641226) / 2, 1e-10);
    EXPECT_NEAR(pair.ratio, (1 + 1.505847354847653) / 2, 1e-13);
}

// The overview says what the simulated counts average to: over 300 crystals the mean Ns lies
// within four standard errors (Poisson, uranium and area spreads together) of its average.
TEST(TrackSimulation, SimulatedCountsAverageToTheOverview)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 300;
    model.uraniumVariation = 30;
    model.squaresVariation = 20;
    const MeasuredData sample = simulated(model, {150.0}, 21, settings);
    double sum = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        sum += sample.DATns[grain];
    const double expected = countsOverview(model, {150.0}, settings, kConstants).averageNs;
    // Variance of one grain's Ns relative to its mean: for a product of independent factors with
    // coefficients 0.3 and 0.2 it is 0.3² + 0.2² + 0.3² × 0.2², plus 1/expected for Poisson
    // counting.
    const double relativeSpread = std::sqrt(0.3 * 0.3 + 0.2 * 0.2 + 0.3 * 0.3 * 0.2 * 0.2 + 1 / expected);
    // Four standard errors of the mean over the 300 crystals.
    EXPECT_NEAR(sum / sample.Ngrain, expected, 4 * expected * relativeSpread / std::sqrt(300.0));
}

struct ZetaCase {
    std::string zetaSource;
    double expected;
};

void PrintTo(const ZetaCase& zetaCase, std::ostream* os)
{
    *os << "zeta source " << zetaCase.zetaSource;
}

class SimulatedZeta : public testing::TestWithParam<ZetaCase> {};

// The settings' zircon zeta on CN_1 is 120 when the settings' zetas are used; else the default.
TEST_P(SimulatedZeta, ComesFromTheSettingsWhenLoadingWouldTakeIt)
{
    SettingsParts parts;
    parts.zetaSource = GetParam().zetaSource;
    Settings settings = settingsFrom(parts);
    // Source "1" takes the settings' 120, while "0" and "2" fall back to kSimulatedZeta.
    EXPECT_EQ(simulatedCalibration(100, settings, kConstants).zeta, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, SimulatedZeta,
    testing::Values(ZetaCase{"1", 120}, ZetaCase{"0", kSimulatedZeta}, ZetaCase{"2", kSimulatedZeta}));

TEST(TrackSimulation, RatioOfOneGivesTheOneToOneAge)
{
    const Settings settings = settingsFrom();
    MeasuredData sample = simulated(TrackCountModel{}, diagonalAges(), 1, settings);
    const AgeEquation equation(sample, settings, kConstants);
    for (const double t : {0.5, 37.0, 100.0, 1200.0}) {
        // Only DATrhoD changes from round to round: the calibration for each t from 0.5 to 1200 Ma
        // must bring AgeEquation back to t within a relative 1e-9.
        sample.DATrhoD = simulatedCalibration(t, settings, kConstants).rhoD;
        EXPECT_NEAR(*AgeEquation(sample, settings, kConstants).age(1), t, 1e-9 * t) << t;
    }
}

TEST(TrackSimulation, HeaderAndCountsOfTheSample)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 25;
    // With no squares variation every grain gets the same count; 12.4 squares are stored as 12,
    // while the header text keeps 12.4.
    model.squaresVariation = 0;
    model.squares = 12.4;
    const MeasuredData sample = simulated(model, diagonalAges(), 3, settings);
    EXPECT_EQ(sample.Ngrain, 25);
    EXPECT_EQ(sample.NgrainUsed, 25);
    // Mineral 2 on glass 1 is the ZetaTab slot the hand example fills.
    EXPECT_EQ(sample.MineralCode, 2);
    EXPECT_EQ(sample.GlassCode, 1);
    EXPECT_EQ(sample.SampleKind, kSingleSample);
    EXPECT_EQ(sample.DATsqArea, kSimulatedSquareArea);
    // The sample takes the first irradiation code of the settings.
    EXPECT_EQ(sample.DATirr, settings.IrrCode.front());
    EXPECT_EQ(sample.DAThdr3.toText(), "Crystals 25, U 300 ppm (V.C. 50 %), squares 12.4 (V.C. 0 %)");
    for (int grain = 1; grain <= 25; ++grain) {
        EXPECT_EQ(sample.DATsq[grain], 12) << grain;
        EXPECT_EQ(sample.DATni[grain], std::floor(sample.DATni[grain])) << grain;
        EXPECT_GT(sample.DATni[grain], 0) << grain;
    }
}

TEST(TrackSimulation, NoIrradiationInTheSettingsNamesItSim)
{
    SettingsParts parts;
    parts.irradiations = "";
    const MeasuredData sample = simulated(TrackCountModel{}, diagonalAges(), 3, settingsFrom(parts));
    EXPECT_EQ(sample.DATirr, Value::text("SIM"));
}

TEST(TrackSimulation, SameSeedSameSample)
{
    const Settings settings = settingsFrom();
    // The whole sample comes from the generator, so an equal seed gives an equal sample and a
    // different seed a different one.
    EXPECT_EQ(simulated(TrackCountModel{}, diagonalAges(), 8, settings),
              simulated(TrackCountModel{}, diagonalAges(), 8, settings));
    EXPECT_NE(simulated(TrackCountModel{}, diagonalAges(), 8, settings),
              simulated(TrackCountModel{}, diagonalAges(), 9, settings));
}

TEST(TrackSimulation, FewTracksGiveZeroTrackGrains)
{
    TrackCountModel model;
    model.crystals = 200;
    // At 2 ppm, one square and 20 Ma so few tracks are expected that more than half of 200 grains
    // store kZeroTrackNs.
    model.uranium = 2;
    model.squares = 1;
    const MeasuredData sample = simulated(model, {20.0}, 4, settingsFrom());
    int zeroTrack = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        zeroTrack += sample.DATns[grain] == kZeroTrackNs;
    EXPECT_GT(zeroTrack, 100);
}

// Counting statistics of one grain: the relative spread of its age is about sqrt(1/Ns + 1/Ni), and
// the mean of Ns/Ni runs high by about 1/Ni. Over n grains the mean age must lie within four
// standard errors plus that bias of the true age.
double ageTolerance(double age, const ExpectedCounts& counts, double n)
{
    // With Ns = Ni = 100 and n = 3000 grains: 4 × √0.02 / √3000 ≈ 0.0103, plus the 0.01 bias, is
    // about 2 % of the age.
    const double relativeSpread = std::sqrt(1 / counts.ns + 1 / counts.ni);
    return age * (4 * relativeSpread / std::sqrt(n) + 1 / counts.ni);
}

double meanAge(const MeasuredData& sample)
{
    // Only grains with an age are averaged; with none, 0/0 gives NaN and the EXPECT_NEAR of the
    // caller fails.
    double sum = 0;
    int aged = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (sample.DATage[grain]) {
            sum += *sample.DATage[grain];
            ++aged;
        }
    return sum / aged;
}

TEST(TrackSimulation, SingleGrainAgesReproduceTheDrawnAgeOnAverage)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 300;
    // The calibration uses the model's one-to-one age, as the simulation does, so the expected
    // counts match those drawn.
    const SimulatedCalibration calibration = simulatedCalibration(model.oneToOneAge, settings, kConstants);
    for (const double age : {30.0, 150.0, 600.0}) {
        double sum = 0;
        constexpr int kSamples = 10;
        for (int seed = 1; seed <= kSamples; ++seed) {
            MeasuredData sample = simulated(model, {age}, static_cast<std::uint64_t>(seed), settings);
            // Run only to fill DATage, which meanAge reads; the returned statistics are not
            // needed.
            static_cast<void>(CALCnumbersDAT(sample, settings, kConstants));
            sum += meanAge(sample);
        }
        const ExpectedCounts counts = expectedCounts(calibration, kConstants, age, model.uranium, model.squares, 1);
        // Ten samples of 300 crystals pool into 3000 grains for the tolerance.
        EXPECT_NEAR(sum / kSamples, age, ageTolerance(age, counts, kSamples * model.crystals)) << age << " Ma";
    }
}

// Drawn among the 100 synthetic ages 101..200 Ma (mean 150.5, spread 28.9): the spread of the
// drawing adds to the counting statistics.
TEST(TrackSimulation, SingleGrainAgesFollowTheSyntheticDistribution)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 300;
    MeasuredData sample = simulated(model, diagonalAges(), 12, settings);
    static_cast<void>(CALCnumbersDAT(sample, settings, kConstants));
    const SimulatedCalibration calibration = simulatedCalibration(model.oneToOneAge, settings, kConstants);
    const ExpectedCounts counts = expectedCounts(calibration, kConstants, 150.5, model.uranium, model.squares, 1);
    // Adds four standard errors of the drawing, 4 × 28.9 / √300 ≈ 6.67 Ma, to the counting
    // tolerance taken at the mean age of 150.5 Ma.
    const double tolerance = ageTolerance(150.5, counts, model.crystals) + 4 * 28.9 / std::sqrt(model.crystals);
    EXPECT_NEAR(meanAge(sample), 150.5, tolerance);
}

// Without extra error the grains of one age differ by counting statistics only: the chi-square
// probability is then uniform over samples, neither piled up near 0 nor near 100 %.
TEST(TrackSimulation, ChiSquareProbabilityIsUniformWithoutExtraError)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 30;
    constexpr int kSamples = 60;
    double sum = 0;
    int below5 = 0;
    for (int seed = 1; seed <= kSamples; ++seed) {
        MeasuredData sample = simulated(model, {120.0}, static_cast<std::uint64_t>(seed), settings);
        const MeasuredStatistics statistics = CALCnumbersDAT(sample, settings, kConstants);
        // The test stops if a sample has no probability, so no empty value is added to the sum.
        ASSERT_TRUE(statistics.MeasKhiP.has_value());
        sum += *statistics.MeasKhiP;
        below5 += *statistics.MeasKhiP < 5;
    }
    // A uniform probability in percent has mean 50 and spread 28.9; its mean over 60 samples
    // lies within 50 ± 4 × 3.7.
    EXPECT_NEAR(sum / kSamples, 50, 15);
    // Under uniformity about 3 of 60 samples fall below 5 %; a limit of 9 leaves room for chance.
    EXPECT_LE(below5, 9);
}

TEST(TrackSimulation, ExtraErrorShowsAsDispersion)
{
    const Settings settings = settingsFrom();
    TrackCountModel model;
    model.crystals = 200;
    // An extra error of 30 % gives the grain ratios the log-normal spread quoted below.
    model.extraPoissonError = 30;
    MeasuredData sample = simulated(model, {120.0}, 5, settings);
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, settings, kConstants);
    // A log-normal ratio factor of coefficient 0.3 has a log spread of sqrt(ln 1.09) = 0.294.
    EXPECT_NEAR(*statistics.MeasDisp, 0.294, 0.06);
    // Such dispersion also pushes the chi-square probability below 1 %.
    EXPECT_LT(*statistics.MeasKhiP, 1);
}

// One refused input: a name for the output, the model, the synthetic ages and the expected message
// text.
struct BadInputCase {
    std::string name;
    TrackCountModel model;
    std::vector<double> ages;
    std::string message;
};

void PrintTo(const BadInputCase& badInput, std::ostream* os)
{
    *os << badInput.name;
}

class TrackInputs : public testing::TestWithParam<BadInputCase> {};

TEST_P(TrackInputs, AreRefusedWithAMessage)
{
    const auto message = checkTrackCountModel(GetParam().model, GetParam().ages, settingsFrom());
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, GetParam().message);
    EXPECT_EQ(message->title, "Kelvara");
    EXPECT_EQ(message->icon, MessageIcon::Exclamation);
}

// Builds a default model with one member set for the cases below; the auto parameters make it a
// template over the member's type.
TrackCountModel with(auto TrackCountModel::*member, auto value)
{
    TrackCountModel model;
    model.*member = value;
    return model;
}

const char* const kVariationMessage
    = "The coefficients of variation and the extra-Poissonal error must be from 0 to 200 %.";

INSTANTIATE_TEST_SUITE_P(Bounds, TrackInputs,
    testing::Values(
        BadInputCase{"no_ages", {}, {}, "There is no synthetic age distribution yet: click on a plot to start."},
        BadInputCase{"nan_age", {}, {std::nan("")}, "The synthetic ages must lie between -10000 and 10000 Ma."},
        BadInputCase{"no_crystals", with(&TrackCountModel::crystals, 0.0), {100},
            "The number of crystals must be a whole number from 1 to 300."},
        BadInputCase{"part_of_a_crystal", with(&TrackCountModel::crystals, 20.5), {100},
            "The number of crystals must be a whole number from 1 to 300."},
        BadInputCase{"too_many_crystals", with(&TrackCountModel::crystals, 301.0), {100},
            "The number of crystals must be a whole number from 1 to 300."},
        BadInputCase{"no_uranium", with(&TrackCountModel::uranium, 0.0), {100},
            "The uranium content must be above 0 and at most 10000 ppm."},
        BadInputCase{"nan_uranium", with(&TrackCountModel::uranium, std::nan("")), {100},
            "The uranium content must be above 0 and at most 10000 ppm."},
        BadInputCase{"part_of_a_square", with(&TrackCountModel::squares, 0.5), {100},
            "The number of grid squares must be from 1 to 10000."},
        BadInputCase{"negative_variation", with(&TrackCountModel::uraniumVariation, -1.0), {100}, kVariationMessage},
        BadInputCase{"huge_variation", with(&TrackCountModel::squaresVariation, 201.0), {100}, kVariationMessage},
        BadInputCase{"infinite_error", with(&TrackCountModel::extraPoissonError, INFINITY), {100}, kVariationMessage},
        BadInputCase{"zero_one_to_one_age", with(&TrackCountModel::oneToOneAge, 0.0), {100},
            "The one-to-one age of the irradiation must be from 0.001 to 10000 Ma."},
        BadInputCase{"denormal_one_to_one_age", with(&TrackCountModel::oneToOneAge, 1e-320), {100},
            "The one-to-one age of the irradiation must be from 0.001 to 10000 Ma."}));

TEST(TrackInputs, DefaultsPass)
{
    // The defaults with the 100 diagonal ages pass every check.
    EXPECT_FALSE(checkTrackCountModel(TrackCountModel{}, diagonalAges(), settingsFrom()).has_value());
}

TEST(TrackInputs, ZeroGeometryFactorIsRefused)
{
    Settings settings = settingsFrom();
    // The settings reader turns a 0 geometry factor into 0.5, but a GeomFactor of 0 set directly
    // reaches this check and is refused.
    settings.GeomFactor = 0;
    const auto message = checkTrackCountModel(TrackCountModel{}, diagonalAges(), settings);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, "The geometry factor of the settings must be above 0.");
}

}  // namespace
}  // namespace kelvara
