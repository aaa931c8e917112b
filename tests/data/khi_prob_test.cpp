/*
 * Checks chiSquareUpperTail in three ways: against exact closed forms of the chi-square upper tail
 * for 1 to 300 degrees of freedom, against a few known percentages, and against the older series
 * that stops once a term falls below 1e-5. The two local helpers compute the reference values
 * independently of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/khi_prob.h"

namespace kelvara {
namespace {

// Closed forms of the chi-square upper tail. Even ν: e^(-x/2) Σ_{k<ν/2} (x/2)^k / k!.
// Odd ν: erfc(sqrt(x/2)) + sqrt(2/π) e^(-x/2) Σ_{k=1}^{(ν-1)/2} x^(k-1/2) / (2k-1)!!.
// Terms are built in log space so that ν = 300 does not overflow.
double closedFormUpperTail(double x, int degrees)
{
    double sum = 0;
    if (degrees % 2 == 0) {
        // The k = 0 term is e^(−x/2). Each further term is the previous one times (x/2)/k, added
        // as a logarithm.
        double logTerm = -x / 2;
        for (int k = 0; k < degrees / 2; ++k) {
            if (k > 0)
                logTerm += std::log(x / 2 / k);
            sum += std::exp(logTerm);
        }
        return sum;
    }
    // This is the log of the k = 1 term, √(2/π) e^(−x/2) x^(1/2) / 1!!. Each further term
    // multiplies by x/(2k−1), since x^(k−1/2)/(2k−1)!! grows by that factor.
    double logTerm = 0.5 * std::log(2 / std::numbers::pi) - x / 2 + 0.5 * std::log(x);
    for (int k = 1; k <= (degrees - 1) / 2; ++k) {
        if (k > 1)
            logTerm += std::log(x / (2 * k - 1));
        sum += std::exp(logTerm);
    }
    return std::erfc(std::sqrt(x / 2)) + sum;
}

struct TailCase {
    int degrees;
    double chiSquare;
};

void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << "nu " << c.degrees << ", chi2 " << c.chiSquare;
}

class UpperTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(UpperTailTest, MatchesTheClosedForm)
{
    const double expected = closedFormUpperTail(GetParam().chiSquare, GetParam().degrees);
    const double actual = chiSquareUpperTail(GetParam().chiSquare, GetParam().degrees);
    // The tolerance is relative (1e-10 of the expected value), so tiny far-tail probabilities are
    // held to the same precision.
    EXPECT_LE(std::fabs(actual - expected), 1e-10 * expected) << actual << " vs " << expected;
}

INSTANTIATE_TEST_SUITE_P(References, UpperTailTest,
    testing::Values(TailCase{1, 1}, TailCase{1, 0.01}, TailCase{1, 30}, TailCase{2, 0.5}, TailCase{2, 3},
        TailCase{2, 10}, TailCase{3, 2.5}, TailCase{4, 1}, TailCase{5, 11.07}, TailCase{10, 3}, TailCase{10, 200},
        TailCase{11, 12.2}, TailCase{50, 49}, TailCase{50, 120}, TailCase{99, 80}, TailCase{150, 180},
        TailCase{299, 299}, TailCase{299, 250}, TailCase{299, 400}, TailCase{300, 299}, TailCase{300, 1}));

TEST(ChiSquareUpperTail, KnownPercentages)
{
    EXPECT_NEAR(100 * chiSquareUpperTail(1, 1), 31.731050786291, 1e-10);
    EXPECT_NEAR(100 * chiSquareUpperTail(3.841458820694124, 1), 5, 1e-10);
    EXPECT_NEAR(100 * chiSquareUpperTail(299, 299), 49.0, 0.5);
    // At χ² = 0 the whole distribution lies above, so the tail is exactly 1.
    EXPECT_EQ(chiSquareUpperTail(0, 4), 1);
}

// The series the old probability came from, with its 1e-5 cut-off: the new value agrees with it
// to that cut-off.
double seriesPercent(double x, int degrees)
{
    double d = 1;
    // d becomes ν!!. For ν = 5, d = 5 · 3 = 15.
    for (int factor = degrees; factor >= 2; factor -= 2)
        d *= factor;
    // (ν+1)/2 is integer division. For even ν = 4 this gives x² = x^(ν/2). For odd ν = 5 it gives
    // x³, which the factor f brings back to x^(5/2) through its 1/√x.
    const double b = std::pow(x, (degrees + 1) / 2) * std::exp(-x / 2) / d;
    const double f = degrees % 2 == 0 ? 1 : std::sqrt(2 / (3.1415927 * x));
    double sum = 1;
    double term = 1;
    for (int j = degrees + 2;; j += 2) {
        term *= x / j;
        // The series stops at the first term below 1e-5, which limits how closely the two can
        // agree. Hence the 2e-3 percentage-point tolerance below.
        if (term < 1e-5)
            break;
        sum += term;
    }
    return 100 - 100 * sum * f * b;
}

TEST(ChiSquareUpperTail, AgreesWithTheOldSeriesToItsCutOff)
{
    for (int degrees : {1, 2, 3, 5, 8, 13, 20, 40})
        for (double x : {0.3, 1.0, 4.0, 9.5, 25.0, 60.0})
            EXPECT_NEAR(100 * chiSquareUpperTail(x, degrees), seriesPercent(x, degrees), 2e-3)
                << "nu " << degrees << ", chi2 " << x;
}

}  // namespace
}  // namespace kelvara
