// The error of a peak with the sample's calibration error added.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/age_peak.h"

namespace kelvara {
namespace {

constexpr double kLambdaD = 1.55125e-10;

struct PeakCase {
    const char* name;
    std::optional<double> ageSE;
    std::optional<CalibrationError> calibration;
    std::optional<double> expected;
};

void PrintTo(const PeakCase& c, std::ostream* os)
{
    *os << c.name;
}

class PeakCalibrationTest : public testing::TestWithParam<PeakCase> {};

TEST_P(PeakCalibrationTest, AddsTheCalibrationOnlyToAKnownError)
{
    const PeakCase& c = GetParam();
    const AgePeak peak = withCalibration(AgePeak{80, c.ageSE, 0.4, 0.1, std::nullopt}, c.calibration, kLambdaD);
    EXPECT_EQ(peak.ageSE, c.ageSE);
    ASSERT_EQ(peak.ageSEWithCalibration.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_NEAR(*peak.ageSEWithCalibration, *c.expected, 1e-12);
    }
}

// The slope of an 80 Ma age on the relative error of its ratio, (1 - e^(-λt)) / λ with λ per Ma.
const double kSlope = -std::expm1(-1.55125e-4 * 80) / 1.55125e-4;

INSTANTIATE_TEST_SUITE_P(Cases, PeakCalibrationTest,
    testing::Values(PeakCase{"both_known", 4.0, CalibrationError{0.03, 0.04}, std::hypot(4.0, kSlope * 0.05)},
        PeakCase{"no_fit_error", std::nullopt, CalibrationError{0.03, 0.04}, std::nullopt},
        PeakCase{"no_calibration_error", 4.0, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<PeakCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvara
