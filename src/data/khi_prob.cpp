#include "data/khi_prob.h"

#include <cmath>
#include <limits>

namespace kelvara {
namespace {

constexpr int kMaxTerms = 10000;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// log of x^a e^-x / Γ(a), the factor both expansions share.
double logPrefactor(double a, double x)
{
    return a * std::log(x) - x - std::lgamma(a);
}

// Lower regularized gamma P(a, x) by its power series; converges fast for x < a + 1.
double lowerSeries(double a, double x)
{
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < kMaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEpsilon)
            break;
    }
    return sum * std::exp(logPrefactor(a, x));
}

// Upper regularized gamma Q(a, x) by its continued fraction (modified Lentz); for x ≥ a + 1.
double upperContinuedFraction(double a, double x)
{
    constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
    double b = x + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEpsilon)
            break;
    }
    return std::exp(logPrefactor(a, x)) * h;
}

}  // namespace

double chiSquareUpperTail(double chiSquare, int degrees)
{
    const double a = degrees / 2.0;
    const double x = chiSquare / 2;
    if (x <= 0)
        return 1;
    if (x < a + 1)
        return 1 - lowerSeries(a, x);
    return upperContinuedFraction(a, x);
}

std::optional<ChiSquare> KhiProb(const MeasuredData& sample)
{
    const int degrees = sample.NgrainUsed - 1;
    if (degrees < 1)
        return std::nullopt;
    double sumNs = 0;
    double sumNi = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        sumNs += sample.DATns[grain];
        sumNi += sample.DATni[grain];
    }
    const double p = sumNs / (sumNs + sumNi);
    const double q = sumNi / (sumNs + sumNi);
    if (!(p > 0 && q > 0))
        return std::nullopt;
    double khi2 = 0;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        const double m = sample.DATns[grain] + sample.DATni[grain];
        const double expectedNs = m * p;
        const double expectedNi = m * q;
        khi2 += (sample.DATns[grain] - expectedNs) * (sample.DATns[grain] - expectedNs) / expectedNs
            + (sample.DATni[grain] - expectedNi) * (sample.DATni[grain] - expectedNi) / expectedNi;
    }
    // The series form of the probability divides by χ² for odd ν: the program reports "---" there.
    if (!std::isfinite(khi2) || (khi2 == 0 && degrees % 2 == 1))
        return std::nullopt;
    return ChiSquare{khi2, 100 * chiSquareUpperTail(khi2, degrees)};
}

}  // namespace kelvara
