/*
 * Checks CALCnumbersDAT on hand-built zircon samples: the densities and ages of each grain, the
 * summary moments, chi-square and dispersion, and the caption strings shown for them. Each test
 * builds a MeasuredData through sampleOf and runs calculate with a Settings that sets only
 * LambdaF. It compares the results with the age equations written out here. The call fills DATns,
 * DATrhoS, DATrhoI and DATage in the sample in place and also returns the statistics with their
 * captions, so tests read both. Further cases cover undefined values, composite samples,
 * overflowing calibrations and random samples, where every caption must be blank, "---" or a
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/measured_ages.h"
#include "data_test_files.h"
#include "platform/numbers.h"
#include "platform/random.h"

namespace kelvara {
namespace {

// Counts of one grain: spontaneous tracks, induced tracks and the number of grid squares counted.
struct Counts {
    double ns;
    double ni;
    double squares;
};

// Decay constant of both written-out age equations; each divides the logarithm by it and then by
// 1e6.
constexpr double kLambdaD = 1.55125e-10;

// A zircon sample on CN_1 (zeta 120 after the settings, RhoD 4.85, squares of 76.56 µm²).
MeasuredData sampleOf(const std::vector<Counts>& grains, int glassCode = 1)
{
    MeasuredData sample;
    sample.Ngrain = static_cast<int>(grains.size());
    sample.NgrainUsed = sample.Ngrain;
    sample.SampleKind = kSingleSample;
    sample.GlassCode = glassCode;
    sample.DATzeta = 120;
    sample.DATrhoD = 4.85;
    sample.DATsqArea = 76.56;
    // Only the activation equation below uses the fluence; zetaAge has no term for it.
    sample.DATfluence = 0.5;
    // Grain slots start at 1, so element g − 1 of the vector goes to slot g.
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        const Counts& counts = grains[static_cast<std::size_t>(grain - 1)];
        sample.DATns[grain] = counts.ns;
        sample.DATni[grain] = counts.ni;
        sample.DATsq[grain] = static_cast<float>(counts.squares);
    }
    return sample;
}

// Only LambdaF is set; every other field keeps the Settings defaults.
Settings laboratory()
{
    Settings settings;
    settings.LambdaF = 0.846;
    return settings;
}

// Fills the sample's per-grain arrays in place and returns the statistics, so callers keep the
// sample to inspect it afterwards.
MeasuredStatistics calculate(MeasuredData& sample)
{
    return CALCnumbersDAT(sample, laboratory(), AgeConstants{});
}

// The age equations written out term by term, in the order of the program.
double zetaAge(double ns, double ni)
{
    // Worked for grain 1 (Ns 40, Ni 30): 0.5 × 1.3333 × 1.55125e-10 × 120 × 4.85e5 = 0.0060189,
    // and ln(1.0060189) / 1.55125e-10 / 1e6 = 38.68 Ma, the mean caption of the one-grain case
    // below.
    return std::log(1 + 0.5 * (ns / ni) * kLambdaD * 120 * 4.85 * 1e5) / kLambdaD / 1e6;
}

double activationAge(double ns, double ni)
{
    // The 0.5 × 1e16 in the bracket and the 0.846 below it match sampleOf's DATfluence and
    // laboratory's LambdaF.
    return std::log(1 + 0.5 * (ns / ni) * (kLambdaD * 0.0072527 * 5.802e-22 * 0.5 * 1e16) / (0.846 * 1e-16)) / kLambdaD
        / 1e6;
}

void expectRelative(double actual, double expected, double tolerance = 1e-12)
{
    // The allowed gap scales with |expected|, so an expected value of 0 demands an exact match.
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected)) << actual << " vs " << expected;
}

// Twelve grains of a dispersed zircon sample, one of them without spontaneous tracks.
const std::vector<Counts> kDispersed{{40, 30, 20}, {0, 12, 15}, {55, 20, 18}, {80, 40, 25}, {33, 35, 30},
    {12, 30, 22}, {61, 19, 28}, {25, 27, 16}, {90, 33, 35}, {18, 40, 24}, {47, 47, 30}, {29, 9, 12}};

TEST(CALCnumbersDAT, GivesDensitiesAndZetaAgesPerGrain)
{
    MeasuredData sample = sampleOf(kDispersed);
    calculate(sample);
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        const Counts& counts = kDispersed[static_cast<std::size_t>(grain - 1)];
        // CALCnumbersDAT stores a zero spontaneous count back as 1e-7, and ratios, densities and
        // ages use that value.
        const double ns = counts.ns == 0 ? 1e-7 : counts.ns;
        // Area is squares × 76.56 × 0.001; for grain 1, 20 × 76.56 × 0.001 = 1.5312, giving rhoS =
        // 40 / 1.5312 = 26.12.
        const double area = counts.squares * 76.56 * 0.001;
        EXPECT_EQ(sample.DATns[grain], ns);
        expectRelative(*sample.DATrhoS[grain], ns / area);
        expectRelative(*sample.DATrhoI[grain], counts.ni / area);
        expectRelative(*sample.DATage[grain], zetaAge(ns, counts.ni));
    }
    // The zero-track grain's age is close to 0 and it still counts.
    EXPECT_LT(*sample.DATage[2], 1e-6);
}

TEST(CALCnumbersDAT, ActivationSamplesUseTheFluenceAndTheFissionDecayConstant)
{
    // kActivationGlass switches both grains to the activation equation.
    MeasuredData sample = sampleOf({{6, 40, 30}, {9, 52, 35}}, kActivationGlass);
    calculate(sample);
    expectRelative(*sample.DATage[1], activationAge(6, 40));
    expectRelative(*sample.DATage[2], activationAge(9, 52));
}

TEST(CALCnumbersDAT, WithoutACalibrationOrAnAreaThereAreNoAgesOrDensities)
{
    // Glass code 0 leaves the sample without a calibration, so there is no grain age, no mean and
    // a blank mean caption.
    MeasuredData uncalibrated = sampleOf({{10, 10, 10}, {20, 10, 10}}, 0);
    const MeasuredStatistics statistics = calculate(uncalibrated);
    EXPECT_FALSE(uncalibrated.DATage[1]);
    EXPECT_FALSE(statistics.MeasMean);
    EXPECT_EQ(statistics.captions.lblDATmean, "");

    // A grain with zero squares has no area, so its densities stay unset, while its age needs only
    // Ns/Ni and is still computed.
    MeasuredData noSquares = sampleOf({{10, 10, 0}, {20, 10, 10}});
    calculate(noSquares);
    EXPECT_FALSE(noSquares.DATrhoS[1]);
    EXPECT_FALSE(noSquares.DATrhoI[1]);
    EXPECT_TRUE(noSquares.DATage[1]);
}

// Mean age, moments and their captions, computed directly from the ages.
TEST(STATnumbersDAT, MomentsAreTakenAboutTheAgeOfTheMeanRatio)
{
    MeasuredData sample = sampleOf(kDispersed);
    const MeasuredStatistics statistics = calculate(sample);
    const double n = 12;
    double ratio = 0;
    // The mean is the age of the mean ratio Ns/Ni, with zero Ns replaced by 1e-7 as in the
    // calculation, not the mean of the grain ages; zetaAge(ratio / n, 1) passes the ratio as ns
    // with ni = 1.
    for (const Counts& counts : kDispersed)
        ratio += (counts.ns == 0 ? 1e-7 : counts.ns) / counts.ni;
    const double mean = zetaAge(ratio / n, 1);
    // Central moments of the grain ages, taken about that mean age.
    double sum2 = 0, sum3 = 0, sum4 = 0;
    for (int grain = 1; grain <= 12; ++grain) {
        const double d = *sample.DATage[grain] - mean;
        sum2 += d * d;
        sum3 += d * d * d;
        sum4 += d * d * d * d;
    }
    // s divides by n − 1; skew and kurt are the bias-adjusted sample skewness and excess kurtosis,
    // whose denominators need n ≥ 3 and n ≥ 4.
    const double s = std::sqrt(sum2 / (n - 1));
    const double skew = n * sum3 / ((n - 1) * (n - 2) * s * s * s);
    const double kurt = n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum4 / (s * s * s * s)
        - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
    expectRelative(*statistics.MeasMean, mean);
    expectRelative(*statistics.MeasSD, s);
    expectRelative(*statistics.MeasSE, s / std::sqrt(n));
    expectRelative(*statistics.MeasSkew, skew, 1e-10);
    expectRelative(*statistics.MeasKurt, kurt, 1e-10);
    // Dispersion and chi-square are compared with fixed reference values rather than recomputed
    // here.
    expectRelative(*statistics.MeasDisp, 0.7700887884077721);
    expectRelative(*statistics.MeasKhi2, 94.95890306116227);
    // A probability this small shows as the caption "0".
    EXPECT_LT(*statistics.MeasKhiP, 1e-10);
    EXPECT_TRUE(statistics.drawMeasuredPoint);
    EXPECT_EQ(statistics.captions.lblDATn, "12");
    EXPECT_EQ(statistics.captions.lblDATmean, formatMask(mean, "0.0#"));
    // The lblDATsd caption holds the standard error s/√n, not s.
    EXPECT_EQ(statistics.captions.lblDATsd, formatMask(s / std::sqrt(n), "0.0#"));
    EXPECT_EQ(statistics.captions.lblDATskew, formatMask(skew, "0.0#"));
    EXPECT_EQ(statistics.captions.lblDATkurt, formatMask(kurt, "0.0#"));
    EXPECT_EQ(statistics.captions.lblDATdisp, "0.77");
    EXPECT_EQ(statistics.captions.lblDATkhi, "0");
}

TEST(STATnumbersDAT, TheProbabilityCaptionIsItsIntegerPart)
{
    // χ² = 25/18 with one degree of freedom: Q = erfc(5/6) = 23.86 %.
    MeasuredData sample = sampleOf({{10, 10, 10}, {20, 10, 10}});
    const MeasuredStatistics statistics = calculate(sample);
    expectRelative(*statistics.MeasKhi2, 25.0 / 18);
    expectRelative(*statistics.MeasKhiP, 100 * std::erfc(5.0 / 6), 1e-10);
    // The caption truncates: 23.86 % shows as "23", where rounding would give "24".
    EXPECT_EQ(statistics.captions.lblDATkhi, "23");
}

TEST(STATnumbersDAT, AGrainWithoutInducedTracksHasNoAgeButKeepsItsCounts)
{
    std::vector<Counts> withEmptyGrain = kDispersed;
    withEmptyGrain.push_back({15, 0, 10});
    MeasuredData sample = sampleOf(withEmptyGrain);
    const MeasuredStatistics statistics = calculate(sample);
    MeasuredData without = sampleOf(kDispersed);
    const MeasuredStatistics reference = calculate(without);

    // Grain 13 gets no age and keeps Ni 0. It is left out of nAged but still counted in lblDATn.
    EXPECT_FALSE(sample.DATage[13]);
    EXPECT_EQ(sample.DATni[13], 0);
    EXPECT_EQ(statistics.nAged, 12);
    EXPECT_EQ(statistics.captions.lblDATn, "13");
    // The moments equal those of the 12-grain sample exactly, while chi-square and dispersion
    // change, so those two also use the counts of a grain without an age.
    EXPECT_EQ(statistics.MeasMean, reference.MeasMean);
    EXPECT_EQ(statistics.MeasSD, reference.MeasSD);
    EXPECT_EQ(statistics.MeasSkew, reference.MeasSkew);
    EXPECT_EQ(statistics.MeasKurt, reference.MeasKurt);
    EXPECT_GT(*statistics.MeasKhi2, *reference.MeasKhi2);
    EXPECT_NE(statistics.MeasDisp, reference.MeasDisp);
}

// What the captions show, grain counts and spreads where a value is not defined.
struct UndefinedCase {
    const char* name;
    std::vector<Counts> grains;
    MeasuredCaptions captions;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const UndefinedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndefinedStatisticsTest : public testing::TestWithParam<UndefinedCase> {};

TEST_P(UndefinedStatisticsTest, BlankCaptionsAndNoMeasuredPoint)
{
    MeasuredData sample = sampleOf(GetParam().grains);
    const MeasuredStatistics statistics = calculate(sample);
    EXPECT_EQ(statistics.captions, GetParam().captions);
    EXPECT_FALSE(statistics.drawMeasuredPoint);
}

// With one grain there is no spread and the chi-square caption is "---". Three grains of mean
// ratio 1 give 29.03 Ma but no SD caption. Equal grains give SD "0.0" and blank skew and kurtosis,
// since s is 0; their chi-square caption is "100" with 4 degrees of freedom but "---" with 3.
// Grains without induced tracks give no mean or dispersion. No case draws the measured point.
INSTANTIATE_TEST_SUITE_P(Samples, UndefinedStatisticsTest,
    testing::Values(UndefinedCase{"no grain", {}, {"", "", "", "", "", "", ""}},
        UndefinedCase{"one grain", {{40, 30, 20}}, {"1", "38.68", "", "", "", "0.0", "---"}},
        UndefinedCase{"three grains", {{40, 30, 20}, {20, 30, 20}, {30, 30, 20}}, {"3", "29.03", "", "", "", "0.1", "18"}},
        UndefinedCase{"equal grains, even degrees",
            {{20, 20, 10}, {20, 20, 10}, {20, 20, 10}, {20, 20, 10}, {20, 20, 10}},
            {"5", "29.03", "0.0", "", "", "0.0", "100"}},
        UndefinedCase{"equal grains, odd degrees", {{20, 20, 10}, {20, 20, 10}, {20, 20, 10}, {20, 20, 10}},
            {"4", "29.03", "0.0", "", "", "0.0", "---"}},
        UndefinedCase{"no induced tracks", {{20, 0, 10}, {30, 0, 10}, {25, 0, 10}, {10, 0, 10}},
            {"4", "", "", "", "", "", "---"}}));

TEST(STATnumbersDAT, ACompositeSampleShowsNothing)
{
    MeasuredData sample = sampleOf(kDispersed);
    // A composite sample is not computed: the preset 12.5 in slot 1 stays, other slots stay unset,
    // and only the grain count caption is filled.
    sample.SampleKind = kCompositeSample;
    sample.DATage[1] = 12.5;
    const MeasuredStatistics statistics = calculate(sample);
    EXPECT_FALSE(statistics.computed);
    EXPECT_EQ(sample.DATage[1], 12.5);
    EXPECT_FALSE(sample.DATage[2]);
    EXPECT_EQ(statistics.captions, (MeasuredCaptions{"12", "", "", "", "", "", ""}));
}

TEST(STATnumbersDAT, AgesBeyondTheNumbersGiveNoCaption)
{
    MeasuredData sample = sampleOf(kDispersed);
    // Zeta × RhoD of 1e600 is beyond the double range, so no grain gets an age and the age
    // captions stay blank. The dispersion caption is the same 0.77 as in the calibrated sample, so
    // the dispersion does not go through the ages.
    sample.DATzeta = 1e300;
    sample.DATrhoD = 1e300;
    const MeasuredStatistics statistics = calculate(sample);
    EXPECT_FALSE(sample.DATage[1]);
    EXPECT_EQ(statistics.captions.lblDATmean, "");
    EXPECT_EQ(statistics.captions.lblDATskew, "");
    EXPECT_EQ(statistics.captions.lblDATdisp, "0.77");
}

// Random samples of every size, some grains without tracks: no caption ever shows a value that
// is not a number.
TEST(STATnumbersDAT, NoCaptionEverShowsNaNOrInfinity)
{
    UniformGenerator generator(kStartSeed);
    // The floored product of two draws leans toward small counts, so zero Ns, Ni or squares come
    // up often.
    const auto count = [&](double scale) { return std::floor(generator.next() * generator.next() * scale); };
    for (int trial = 0; trial < 300; ++trial) {
        // Sample sizes run from 0 to kMaxGrains − 1, and glass codes cycle from 1 to 7.
        std::vector<Counts> grains(static_cast<std::size_t>(trial % kMaxGrains));
        for (Counts& grain : grains)
            grain = {count(200), count(200), count(40)};
        MeasuredData sample = sampleOf(grains, 1 + trial % 7);
        const MeasuredCaptions captions = calculate(sample).captions;
        for (const std::string& caption : {captions.lblDATmean, captions.lblDATsd, captions.lblDATskew,
                 captions.lblDATkurt, captions.lblDATdisp, captions.lblDATkhi}) {
            // Each caption must be blank, "---" or text that parseNumber accepts.
            const bool blankOrDash = caption.empty() || caption == "---";
            EXPECT_TRUE(blankOrDash || parseNumber(caption)) << "trial " << trial << ": \"" << caption << "\"";
        }
    }
}

}  // namespace
}  // namespace kelvara
