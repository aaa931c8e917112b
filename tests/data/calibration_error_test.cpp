// The zeta's and RhoD's errors of a sample, where each comes from, and how they add to the
// counts-only errors of its central and pooled ages.
#include <gtest/gtest.h>

#include <cmath>

#include "data/age_summary.h"
#include "data/binomfit_file.h"
#include "data/calibration_error.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/measured_ages.h"
#include "data_test_files.h"
#include "track_count_samples.h"

namespace kelvara {
namespace {

using namespace testing_files;
using namespace track_count_samples;

// sampleOf's zircon on CN_1 (zeta 120 ± 3 from the file) of irradiation 207, whose ND is 4850.
MeasuredData calibratedSample(const std::vector<TrackCounts>& grains)
{
    // The counts come from sampleOf; only the mineral, the file's zeta deviation and the
    // irradiation are set here, and the tests below override the fields each case varies.
    MeasuredData sample = sampleOf(grains);
    // Mineral code 2 is the row in which irradiations() fills the settings' zeta deviation table,
    // ZetaSDTab[2][1].
    sample.MineralCode = 2;
    // This is the file's deviation: against zeta 120 it gives a relative error of 3 / 120 = 0.025.
    sample.DATzetaSD = 3;
    sample.DATirr = Value::integer(207);
    return sample;
}

// The codes and ND values pair by position, 201 with 4210 and 207 with 4850, so a sample on 207
// gets a dosimeter relative error of 1 / √4850 ≈ 0.01436.
Settings irradiations()
{
    Settings settings = laboratory();
    settings.IrrCode = { Value::integer(201), Value::integer(207) };
    settings.IrrND = { Value::integer(4210), Value::integer(4850) };
    // The settings' zeta deviation for mineral 2 on glass 1 is taken instead of the file's 3 when
    // the zeta comes from the settings: 6 / 120 = 0.05.
    settings.ZetaSDTab[2][1] = Value::integer(6);
    return settings;
}

// (1 - e^(-λt)) / λ with λ per Ma: the slope of the age on the relative error of its ratio.
double slope(double age)
{
    // Multiplying by 1e6 turns kLambdaD into a rate per Ma. When λt is small the slope tends to t
    // itself, so a 1 % ratio error is then about a 1 % age error.
    const double lambda = kLambdaD * 1e6;
    return (1 - std::exp(-lambda * age)) / lambda;
}

TEST(CalibrationError, AddsZetaAndDosimeterErrorsInQuadratureToTheCountsError)
{
    const std::vector<TrackCounts> grains { { 40, 60 }, { 55, 45 }, { 120, 80 }, { 33, 71 } };
    MeasuredData sample = calibratedSample(grains);
    static_cast<void>(CALCnumbersDAT(sample, irradiations(), AgeConstants {}));
    const AgeSummary summary = summarizeAges(sample, irradiations(), AgeConstants {});
    ASSERT_TRUE(summary.pooled && summary.central);

    // The pooled counts are ΣNs = 248 and ΣNi = 256, so the counts term is 1/248 + 1/256 ≈
    // 0.00794.
    const double sumNs = 40 + 55 + 120 + 33;
    const double sumNi = 60 + 45 + 80 + 71;
    const double age = zetaAge(sumNs / sumNi);
    const double countsRelative2 = 1 / sumNs + 1 / sumNi;
    // The zeta and dosimeter terms are 0.025² + 1/4850 ≈ 0.000625 + 0.000206 = 0.000831. Added in
    // quadrature, they make the calibrated error about √(0.00877 / 0.00794) ≈ 1.05 times the
    // counts-only one.
    const double calibrationRelative2 = (3.0 / 120) * (3.0 / 120) + 1.0 / 4850;
    EXPECT_NEAR(summary.pooled->se, slope(age) * std::sqrt(countsRelative2), 1e-9);
    ASSERT_TRUE(summary.pooled->seWithCalibration);
    EXPECT_NEAR(*summary.pooled->seWithCalibration,
        slope(age) * std::sqrt(countsRelative2 + calibrationRelative2), 1e-9);

    // The central age's own error does not come from pooled counts, so only the calibration term,
    // scaled by the slope at the central age, is added to its square.
    const double central = summary.central->t;
    ASSERT_TRUE(summary.central->seWithCalibration);
    EXPECT_NEAR(*summary.central->seWithCalibration,
        std::sqrt(summary.central->se * summary.central->se
            + slope(central) * slope(central) * calibrationRelative2),
        1e-9);
}

// One way to source a sample's zeta and dosimeter errors; every case shares the settings from
// irradiations().
struct SourceCase {
    const char* name;
    bool zetaFromSettings;
    Value irradiation;
    // The file's own dosimeter relative error; when present it is used instead of 1/√ND.
    std::optional<double> fileRhoDRelative;
    float fileZetaSD;
    int glassCode;
    // Expected relative errors; absent: no calibration error.
    std::optional<CalibrationError> expected;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class CalibrationSourceTest : public testing::TestWithParam<SourceCase> { };

TEST_P(CalibrationSourceTest, TakesEachErrorFromWhereItsValueComes)
{
    const SourceCase& c = GetParam();
    MeasuredData sample = calibratedSample({ { 40, 60 } });
    sample.DATzetaFromSettings = c.zetaFromSettings;
    sample.DATirr = c.irradiation;
    sample.DATrhoDRelative = c.fileRhoDRelative;
    sample.DATzetaSD = c.fileZetaSD;
    sample.GlassCode = c.glassCode;
    const auto error = calibrationError(sample, irradiations());
    // Presence is checked first so that cases expecting no error stop here and never dereference
    // an empty result.
    ASSERT_EQ(error.has_value(), c.expected.has_value());
    if (!error)
        return;
    EXPECT_DOUBLE_EQ(error->zetaRelative, c.expected->zetaRelative);
    EXPECT_DOUBLE_EQ(error->rhoDRelative, c.expected->rhoDRelative);
}

// In these cases, a zero file deviation, an irradiation code absent from the settings, a settings
// zeta whose cell on glass 2 has no deviation, and an activation glass each give no calibration
// error at all.
INSTANTIATE_TEST_SUITE_P(Sources, CalibrationSourceTest,
    testing::Values(SourceCase { "file_zeta_and_irradiation_207", false, Value::integer(207), std::nullopt, 3,
                        1, CalibrationError { 3.0 / 120, 1 / std::sqrt(4850.0) } },
        SourceCase { "settings_zeta_takes_the_settings_deviation", true, Value::integer(207), std::nullopt, 3,
            1, CalibrationError { 6.0 / 120, 1 / std::sqrt(4850.0) } },
        SourceCase { "irradiation_201", false, Value::integer(201), std::nullopt, 3, 1,
            CalibrationError { 3.0 / 120, 1 / std::sqrt(4210.0) } },
        SourceCase { "the_file_own_dosimeter_error_wins", false, Value::integer(201), 0.018, 3, 1,
            CalibrationError { 3.0 / 120, 0.018 } },
        SourceCase { "unknown_irradiation", false, Value::text("X-9"), std::nullopt, 3, 1, std::nullopt },
        SourceCase { "no_zeta_deviation", false, Value::integer(207), std::nullopt, 0, 1, std::nullopt },
        SourceCase {
            "settings_cell_without_deviation", true, Value::integer(207), std::nullopt, 3, 2, std::nullopt },
        SourceCase { "activation_sample", false, Value::integer(207), std::nullopt, 3, kActivationGlass,
            std::nullopt }),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST(CalibrationError, AbsentErrorLeavesTheCalibratedErrorsAbsent)
{
    MeasuredData sample = calibratedSample({ { 40, 60 }, { 55, 45 } });
    // X-9 is not among the settings' irradiation codes, so neither summary age gets a calibrated
    // error.
    sample.DATirr = Value::text("X-9");
    static_cast<void>(CALCnumbersDAT(sample, irradiations(), AgeConstants {}));
    const AgeSummary summary = summarizeAges(sample, irradiations(), AgeConstants {});
    ASSERT_TRUE(summary.pooled && summary.central);
    EXPECT_FALSE(summary.pooled->seWithCalibration);
    EXPECT_FALSE(summary.central->seWithCalibration);
    // With no calibration error the combined error is absent too, whatever the age (50) and counts
    // error (2).
    EXPECT_FALSE(withCalibrationError(50, 2, std::nullopt, kLambdaD));
}

struct LoadCase {
    const char* name;
    std::string path;
    std::string zetaSource;
    CalibrationError expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadedCalibrationTest : public testing::TestWithParam<LoadCase> { };

// version33.zir: zeta 125 ± 3.2, irradiation 207, zircon on CN_1; the settings' zeta there is
// 120 ± 3 and ND of 207 is 4850. single.gra: zeta 120 ± 3, ND 4850 in its header. comments.ftz:
// zeta 120 ± 3, RhoD ± 1.8 %.
TEST_P(LoadedCalibrationTest, ReadsTheErrorsTheFileAndTheSettingsGive)
{
    const LoadCase& c = GetParam();
    const Settings settings = settingsFrom({ .zetaSource = c.zetaSource });
    // The extension picks the reader: .gra and .ftz have their own, and anything else is read as a
    // data file with the settings. Each path must contain a dot, else rfind gives npos and substr
    // throws.
    const std::string extension = c.path.substr(c.path.rfind('.'));
    auto load = extension == ".gra" ? OpenGrainAgeFile(c.path, 0)
        : extension == ".ftz"       ? OpenBinomfitFile(c.path)
                                    : OpenDATAfile(c.path, settings);
    ASSERT_TRUE(load.ok()) << load.error().describe();
    const auto error = calibrationError(load.value().sample, settings);
    ASSERT_TRUE(error);
    // This tolerance is looser than the dosimeter one because the zeta deviation is held as a
    // float; 3.2f lies about 4.8e-8 above 3.2.
    EXPECT_NEAR(error->zetaRelative, c.expected.zetaRelative, 1e-7);
    EXPECT_NEAR(error->rhoDRelative, c.expected.rhoDRelative, 1e-12);
}

// With source "1" the data file's 125 ± 3.2 gives way to the settings' 120 ± 3, while "0" keeps
// the file's pair, 3.2 / 125 = 0.0256. The binomfit file's 1.8 % becomes 0.018.
INSTANTIATE_TEST_SUITE_P(Files, LoadedCalibrationTest,
    testing::Values(LoadCase { "data_file_settings_zeta", fixture("version33.zir"), "1",
                        CalibrationError { 3.0 / 120, 1 / std::sqrt(4850.0) } },
        LoadCase { "data_file_own_zeta", fixture("version33.zir"), "0",
            CalibrationError { 3.2 / 125, 1 / std::sqrt(4850.0) } },
        LoadCase { "grain_age_file_nd", fixture("single.gra"), "1",
            CalibrationError { 3.0 / 120, 1 / std::sqrt(4850.0) } },
        LoadCase {
            "binomfit_percentage", fixture("comments.ftz"), "1", CalibrationError { 3.0 / 120, 0.018 } }),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvara
