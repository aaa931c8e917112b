// The age equation read both ways.
#include <gtest/gtest.h>

#include "data/age_equation.h"
#include "track_count_samples.h"

namespace kelvara {
namespace {

using namespace track_count_samples;

// ratio(age) undoes age(ratio), for the zeta and the activation calibrations; age() takes
// ln(1 + x) as written, which keeps about ten digits of a ratio as small as 1e-4.
TEST(AgeEquation, RatioIsTheInverseOfAge)
{
    MeasuredData zeta = sampleOf({{10, 20}});
    MeasuredData activation = zeta;
    activation.GlassCode = kActivationGlass;
    activation.DATfluence = 0.5;
    for (const MeasuredData& sample : {zeta, activation}) {
        const AgeEquation equation(sample, laboratory(), AgeConstants{});
        for (const double ratio : {1e-4, 0.3, 1.0, 7.5}) {
            const auto age = equation.age(ratio);
            ASSERT_TRUE(age);
            EXPECT_NEAR(*equation.ratio(*age), ratio, 1e-9 * ratio) << sample.GlassCode;
        }
    }
    EXPECT_NEAR(*AgeEquation(zeta, laboratory(), AgeConstants{}).age(1.0), zetaAge(1.0), 1e-9);
}

// Without a calibration there is no ratio either.
TEST(AgeEquation, NoCalibrationNoRatio)
{
    MeasuredData sample = sampleOf({{10, 20}});
    sample.GlassCode = 0;
    EXPECT_FALSE(AgeEquation(sample, laboratory(), AgeConstants{}).ratio(100));
}

}  // namespace
}  // namespace kelvara
