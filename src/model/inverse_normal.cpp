/*
 * Computes the standard normal quantile with one of three rational functions, chosen by where p
 * falls: a central one in p - 0.5 between the break points, a tail one in sqrt(-2 ln p) below the
 * low break, and the same tail mirrored above the high break.
 */
#include "model/inverse_normal.h"

#include <cmath>

namespace kelvara {
namespace {

constexpr double a1 = -39.6968302866538, a2 = 220.946098424521, a3 = -275.928510446969;
constexpr double a4 = 138.357751867269, a5 = -30.6647980661472, a6 = 2.50662827745924;
constexpr double b1 = -54.4760987982241, b2 = 161.585836858041, b3 = -155.698979859887;
constexpr double b4 = 66.8013118877197, b5 = -13.2806815528857;
constexpr double c1 = -0.00778489400243029, c2 = -0.322396458041136, c3 = -2.40075827716184;
constexpr double c4 = -2.54973253934373, c5 = 4.37466414146497, c6 = 2.93816398269878;
constexpr double d1 = 0.00778469570904146, d2 = 0.32246712907004, d3 = 2.445134137143;
constexpr double d4 = 3.75440866190742;

// Where the central rational function hands over to the tail one.
constexpr double kLowBreak = 0.02425;
constexpr double kHighBreak = 0.97575;

// The lower-tail quantile for q = sqrt(-2 ln p).
double tail(double q)
{
    return (((((c1 * q + c2) * q + c3) * q + c4) * q + c5) * q + c6)
        / ((((d1 * q + d2) * q + d3) * q + d4) * q + 1);
}

}  // namespace

std::optional<double> InvNorm(double p)
{
    // The test is written as a negated conjunction, so NaN also gives nothing.
    if (!(p > 0 && p < 1))
        return std::nullopt;
    if (p < kLowBreak)
        return tail(std::sqrt(-2 * std::log(p)));
    if (p <= kHighBreak) {
        const double q = p - 0.5;
        const double r = q * q;
        return (((((a1 * r + a2) * r + a3) * r + a4) * r + a5) * r + a6) * q
            / (((((b1 * r + b2) * r + b3) * r + b4) * r + b5) * r + 1);
    }
    // By the symmetry of the normal, the upper quantile is the negated lower one at 1 - p: p =
    // 0.99 gives minus the 0.01 quantile, about 2.326.
    return -tail(std::sqrt(-2 * std::log(1 - p)));
}

}  // namespace kelvara
