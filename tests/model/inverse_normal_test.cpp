/*
 * Tests InvNorm, which gives the standard normal quantile for p in the open interval (0, 1) as an
 * optional. Each parameter case is checked two ways: against an independent evaluation of the same
 * rational approximation to about 1e-14 relative, and against the exact quantile to within the
 * approximation's stated accuracy. The other tests check that the median is exactly zero, that the
 * function is symmetric and strictly increasing, that its branches meet at the lower break point,
 * and that it gives no value outside (0, 1).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "model/inverse_normal.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace inverse_normal_test {

// One probability with the two reference values it is compared against.
struct QuantileCase {
    double p;
    // The rational approximation evaluated independently with the same coefficients.
    double approximation;
    // The exact standard normal quantile.
    double quantile;
};

void PrintTo(const QuantileCase& c, std::ostream* os)
{
    *os << "p = " << c.p;
}

class InvNormTest : public testing::TestWithParam<QuantileCase> {};

TEST_P(InvNormTest, MatchesTheApproximationAndTheQuantile)
{
    const QuantileCase& c = GetParam();
    const auto result = InvNorm(c.p);
    ASSERT_TRUE(result.has_value());
    // Tight: a wrong coefficient or break point shows here.
    EXPECT_NEAR(*result, c.approximation, 1e-14 * std::max(1.0, std::abs(c.approximation)));
    // The approximation's own accuracy, 1.15e-9 relative.
    EXPECT_NEAR(*result, c.quantile, 1.15e-9 * std::abs(c.quantile));
}

// The cases sit on both sides of the break points 0.02425 and 0.97575 and reach far into the
// tails, down to 1e-300.
INSTANTIATE_TEST_SUITE_P(Probabilities, InvNormTest,
    testing::Values(QuantileCase{1e-300, -37.04709630294558, -37.0470962993612},
        QuantileCase{1e-10, -6.361340899495072, -6.361340902404056},
        QuantileCase{0.001, -3.0902323047094002, -3.090232306167813},
        QuantileCase{0.01, -2.3263478743880235, -2.3263478740408408},
        QuantileCase{0.02425, -1.9729610490831673, -1.9729610513118845},
        QuantileCase{0.025, -1.9599639861189817, -1.9599639845400538},
        QuantileCase{0.1, -1.281551564140072, -1.2815515655446008},
        QuantileCase{0.3, -0.5244005132792943, -0.5244005127080407},
        QuantileCase{0.75, 0.6744897502234195, 0.6744897501960817},
        QuantileCase{0.8413447460685429, 1.0000000009274, 1.0},
        QuantileCase{0.975, 1.9599639861189817, 1.9599639845400536},
        QuantileCase{0.97575, 1.9729610490831673, 1.9729610513118847},
        QuantileCase{0.976, 1.9773684300753998, 1.9773684281819461},
        QuantileCase{0.99, 2.3263478743880235, 2.3263478740408408},
        QuantileCase{0.999999, 4.753424313830868, 4.753424308817089},
        QuantileCase{0.999999999999, 7.034486902684294, 7.0344869100478356}));

TEST(InvNorm, MedianIsExactlyZero)
{
    // Exact equality: the median must give 0 with no rounding left over.
    EXPECT_EQ(InvNorm(0.5), 0.0);
}

TEST(InvNorm, IsSymmetricAboutTheMedian)
{
    for (const double p : {0.001, 0.01, 0.02425, 0.03, 0.2, 0.4, 0.49}) {
        const double lower = *InvNorm(p);
        const double upper = *InvNorm(1 - p);
        EXPECT_LT(lower, 0) << p;
        // The tail branches must mirror each other to 1e-12 relative, which is far tighter than
        // the approximation's own error.
        EXPECT_NEAR(lower, -upper, 1e-12 * std::abs(lower)) << p;
    }
}

TEST(InvNorm, IncreasesAcrossTheBreakPoints)
{
    double previous = *InvNorm(1e-6);
    // About 2000 steps of 0.0005 cross both break points, and each value must be strictly above
    // the one before.
    for (double p = 0.0005; p < 0.9999; p += 0.0005) {
        const double current = *InvNorm(p);
        EXPECT_GT(current, previous) << p;
        previous = current;
    }
    // The largest double below 0.02425 is still handled by the lower-tail branch. It must land
    // within 1e-8 of the value from the central branch.
    const double below = std::nextafter(0.02425, 0.0);
    EXPECT_NEAR(*InvNorm(below), *InvNorm(0.02425), 1e-8) << "the two branches meet at the break point";
}

TEST(InvNorm, HasNoValueOutsideTheOpenUnitInterval)
{
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double p : {0.0, 1.0, -0.1, 1.5, -infinity, infinity, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(InvNorm(p).has_value()) << p;
    // The smallest subnormal and the largest double below 1 are still inside the interval and must
    // give a value.
    EXPECT_TRUE(InvNorm(std::numeric_limits<double>::denorm_min()).has_value());
    EXPECT_TRUE(InvNorm(std::nextafter(1.0, 0.0)).has_value());
}

}  // namespace inverse_normal_test
}  // namespace
}  // namespace kelvara
