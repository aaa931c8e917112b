#include "analysis/two_sample_tests.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvara {
namespace {

// D and V are whole multiples of 1 / (n m); a d that lies within this of such a multiple counts as it.
constexpr double kLatticeTolerance = 1e-7;
// Terms of the tail series below this no longer change a double.
constexpr double kNegligibleTerm = 1e-18;
constexpr int kMaxSeriesTerms = 1000;
// Below these λ the tail probabilities differ from 1 by less than 1e-10.
constexpr double kKuiperCertain = 0.4;
// Where the Kolmogorov tail switches from the small-λ (theta function) series to the usual one.
constexpr double kKolmogorovSeriesSwitch = 1.18;

std::vector<double> sorted(std::span<const double> values)
{
    std::vector<double> copy(values.begin(), values.end());
    std::sort(copy.begin(), copy.end());
    return copy;
}

// √ne of samples of n and m values.
double effectiveRoot(int n, int m)
{
    return std::sqrt(static_cast<double>(n) * m / (static_cast<double>(n) + m));
}

bool holdsNan(std::span<const double> values)
{
    return std::any_of(values.begin(), values.end(), [](double value) { return std::isnan(value); });
}

}  // namespace

DistributionDistances distributionDistances(std::span<const double> first, std::span<const double> second)
{
    const std::vector<double> a = sorted(first);
    const std::vector<double> b = sorted(second);
    const double n = static_cast<double>(a.size());
    const double m = static_cast<double>(b.size());
    DistributionDistances distances;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const double value = j == b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        while (i < a.size() && a[i] == value)
            ++i;
        while (j < b.size() && b[j] == value)
            ++j;
        const double difference = static_cast<double>(i) / n - static_cast<double>(j) / m;
        distances.above = std::max(distances.above, difference);
        distances.below = std::max(distances.below, -difference);
    }
    return distances;
}

double kolmogorovSmirnovExactP(double d, int n, int m)
{
    if (n < 1 || m < 1 || !(d > 0))
        return 1;
    const long long cells = static_cast<long long>(n) * m;
    if (d > 1)
        return 0;
    // D >= d exactly when some |i m - j n| reaches this whole number.
    const long long reach = static_cast<long long>(std::ceil(d * static_cast<double>(cells) - kLatticeTolerance));
    const auto inside = [&](long long i, long long j) { return std::llabs(i * m - j * n) < reach; };
    // A random ordering of the pooled values walks from (0, 0) to (n, m), taking the next value
    // from the first sample with probability (n - i) / (values left). current[j] holds the
    // probability of reaching (i, j) without leaving the band; what steps out of it adds up to
    // P(D >= d) as a sum of positive terms, so that tiny probabilities keep their digits.
    std::vector<double> current(static_cast<std::size_t>(m) + 1, 0.0);
    std::vector<double> next(current.size(), 0.0);
    // 1 / (values left) for every count of values left.
    std::vector<double> reciprocal(static_cast<std::size_t>(n) + static_cast<std::size_t>(m) + 1, 0.0);
    for (std::size_t left = 1; left < reciprocal.size(); ++left)
        reciprocal[left] = 1.0 / static_cast<double>(left);
    current[0] = 1;
    double escaped = 0;
    for (int i = 0; i <= n; ++i) {
        std::fill(next.begin(), next.end(), 0.0);
        for (int j = 0; j <= m; ++j) {
            const double share = current[static_cast<std::size_t>(j)] * reciprocal[static_cast<std::size_t>(n - i + m - j)];
            if (share == 0)
                continue;
            if (i < n)
                (inside(i + 1, j) ? next[static_cast<std::size_t>(j)] : escaped) += share * (n - i);
            if (j < m)
                (inside(i, j + 1) ? current[static_cast<std::size_t>(j) + 1] : escaped) += share * (m - j);
        }
        std::swap(current, next);
    }
    return std::clamp(escaped, 0.0, 1.0);
}

double kolmogorovTail(double lambda)
{
    if (!(lambda > 0))
        return 1;
    double sum = 0;
    if (lambda < kKolmogorovSeriesSwitch) {
        // P(K <= λ) = √(2π) / λ Σ exp(-(2j - 1)² π² / (8 λ²)).
        const double factor = std::numbers::pi * std::numbers::pi / (8 * lambda * lambda);
        for (int j = 1; j <= kMaxSeriesTerms; ++j) {
            const double term = std::exp(-(2.0 * j - 1) * (2.0 * j - 1) * factor);
            sum += term;
            if (term < kNegligibleTerm)
                break;
        }
        return std::clamp(1 - std::sqrt(2 * std::numbers::pi) / lambda * sum, 0.0, 1.0);
    }
    for (int j = 1; j <= kMaxSeriesTerms; ++j) {
        const double term = std::exp(-2.0 * j * j * lambda * lambda);
        sum += j % 2 == 1 ? term : -term;
        if (term < kNegligibleTerm)
            break;
    }
    return std::clamp(2 * sum, 0.0, 1.0);
}

double kolmogorovSmirnovP(double d, int n, int m)
{
    if (n < 1 || m < 1)
        return 1;
    if (static_cast<long long>(n) * m <= kExactKolmogorovSmirnovLimit)
        return kolmogorovSmirnovExactP(d, n, m);
    const double root = effectiveRoot(n, m);
    return kolmogorovTail((root + 0.12 + 0.11 / root) * d);
}

double kuiperTail(double lambda)
{
    if (!(lambda >= kKuiperCertain))
        return 1;
    double sum = 0;
    for (int j = 1; j <= kMaxSeriesTerms; ++j) {
        const double square = static_cast<double>(j) * j * lambda * lambda;
        const double decay = std::exp(-2 * square);
        sum += (4 * square - 1) * decay;
        // The first term can be 0 itself (at λ = 0.5), so the bound of the terms decides.
        if ((4 * square + 1) * decay < kNegligibleTerm)
            break;
    }
    return std::clamp(2 * sum, 0.0, 1.0);
}

double kuiperP(double v, int n, int m)
{
    if (n < 1 || m < 1)
        return 1;
    const double root = effectiveRoot(n, m);
    return kuiperTail((root + 0.155 + 0.24 / root) * v);
}

std::span<const double> workingSetAges(const SynthesisModel& model)
{
    return {model.SelAge.data() + 1, static_cast<std::size_t>(std::clamp(model.Nsel, 0, kMaxWorkingSet))};
}

std::optional<TwoSampleTests> compareSamples(std::span<const double> first, std::span<const double> second)
{
    if (first.empty() || second.empty() || holdsNan(first) || holdsNan(second))
        return std::nullopt;
    const int n = static_cast<int>(first.size());
    const int m = static_cast<int>(second.size());
    const DistributionDistances distances = distributionDistances(first, second);
    TwoSampleTests tests;
    tests.ks.d = std::max(distances.above, distances.below);
    tests.ks.p = kolmogorovSmirnovP(tests.ks.d, n, m);
    tests.ks.exact = static_cast<long long>(n) * m <= kExactKolmogorovSmirnovLimit;
    tests.kuiper.v = distances.above + distances.below;
    tests.kuiper.p = kuiperP(tests.kuiper.v, n, m);
    return tests;
}

}  // namespace kelvara
