/*
 * Computes the rank-normalized split R̂ and the bulk effective sample size of several chains of
 * draws. Both public functions first split each chain into halves and replace the pooled draws by
 * normal scores. variancesOf then reduces the halves to the mean within-half variance W and var⁺.
 * R̂ is √(var⁺ / W), taken for the raw draws and for their distances from the pooled median. The
 * sample size instead averages the FFT autocovariances of the halves and sums the resulting
 * correlations until Geyer's pair sums turn non-positive.
 */
#include "analysis/convergence.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

#include "analysis/fourier.h"
#include "model/inverse_normal.h"

namespace kelvara {
namespace {

using Chains = std::vector<std::vector<double>>;

// Each chain gives two chains of floor(length / 2) draws, placed at 2c and 2c + 1. For length 5
// they are draws 0–1 and 3–4, and draw 2 is dropped.
Chains splitHalves(const Chains& chains)
{
    Chains halves;
    for (const auto& chain : chains) {
        const std::size_t half = chain.size() / 2;
        halves.emplace_back(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(half));
        halves.emplace_back(chain.end() - static_cast<std::ptrdiff_t>(half), chain.end());
    }
    return halves;
}

// The normal scores of the pooled draws, in place; ties share their average rank.
Chains normalScores(Chains chains)
{
    // Pointers into the by-value copy let the sort rank values without moving them. Those vectors
    // are never resized afterwards, so the pointers stay valid.
    std::vector<double*> pooled;
    for (auto& chain : chains)
        for (double& value : chain)
            pooled.push_back(&value);
    // Sorting makes equal values adjacent, which the run scan below relies on to give ties one
    // rank.
    std::stable_sort(pooled.begin(), pooled.end(), [](const double* a, const double* b) { return *a < *b; });
    const double total = static_cast<double>(pooled.size());
    std::size_t first = 0;
    while (first < pooled.size()) {
        std::size_t last = first;
        while (last + 1 < pooled.size() && *pooled[last + 1] == *pooled[first])
            ++last;
        // 1-based average rank of the run first..last: ties at sorted positions 2, 3 and 4 all get
        // (2 + 4) / 2 + 1 = 4.
        const double rank = 0.5 * static_cast<double>(first + last) + 1;
        // With S = 4 draws, rank 1 maps to Φ⁻¹((1 − 0.375) / 4.25) ≈ Φ⁻¹(0.147). If InvNorm yields
        // nothing, the score is 0.
        const double score = InvNorm((rank - 0.375) / (total + 0.25)).value_or(0);
        for (std::size_t k = first; k <= last; ++k)
            *pooled[k] = score;
        first = last + 1;
    }
    return chains;
}

double meanOf(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The autocovariances of one chain at lags 0..n-1, divided by n, through the Fourier transform.
std::vector<double> autocovariances(const std::vector<double>& chain)
{
    const std::size_t n = chain.size();
    // Smallest power of two of at least 2n, so the circular correlation of the zero-padded chain
    // does not wrap into lags below n. For n = 5, size is 16.
    std::size_t size = 1;
    while (size < 2 * n)
        size *= 2;
    const double mean = meanOf(chain);
    std::vector<std::complex<double>> values(size);
    for (std::size_t s = 0; s < n; ++s)
        values[s] = chain[s] - mean;
    // Forward transform, squared magnitudes, then inverse transform give the autocorrelation of
    // the centred chain at every lag.
    fourierTransform(values);
    for (auto& value : values)
        value = std::norm(value);
    fourierTransform(values, true);
    std::vector<double> result(n);
    for (std::size_t t = 0; t < n; ++t)
        result[t] = values[t].real() / static_cast<double>(size) / static_cast<double>(n);
    return result;
}

// W, the mean within-chain variance, and var⁺ of chains of one length.
struct Variances {
    // W, the mean over chains of each chain's unbiased variance.
    double within = 0;
    // var⁺ = (n − 1) / n W + B / n.
    double plus = 0;
};

Variances variancesOf(const Chains& chains)
{
    // Every chain is taken to be as long as the first.
    const auto n = static_cast<double>(chains.front().size());
    std::vector<double> means;
    double within = 0;
    for (const auto& chain : chains) {
        const double mean = meanOf(chain);
        means.push_back(mean);
        double squares = 0;
        for (const double value : chain)
            squares += (value - mean) * (value - mean);
        within += squares / (n - 1);
    }
    within /= static_cast<double>(chains.size());
    const double grand = meanOf(means);
    double between = 0;
    for (const double mean : means)
        between += (mean - grand) * (mean - grand);
    // The sample variance of the chain means, which is B / n. A single chain contributes 0.
    between = chains.size() > 1 ? between / static_cast<double>(chains.size() - 1) : 0;
    return {within, (n - 1) / n * within + between};
}

double rhatOf(const Chains& chains)
{
    const Variances v = variancesOf(chains);
    // When every chain is constant, W is 0 and R̂ is reported as 1.
    return v.within > 0 ? std::sqrt(v.plus / v.within) : 1;
}

}  // namespace

double rankNormalizedSplitRhat(const std::vector<std::vector<double>>& chains)
{
    const Chains halves = splitHalves(chains);
    std::vector<double> pooled;
    for (const auto& half : halves)
        pooled.insert(pooled.end(), half.begin(), half.end());
    // nth_element places the element at index size / 2 (the upper middle for an even count)
    // without a full sort.
    std::nth_element(pooled.begin(), pooled.begin() + static_cast<std::ptrdiff_t>(pooled.size() / 2), pooled.end());
    const double median = pooled[pooled.size() / 2];
    // Folding replaces each draw by its distance from the median, so halves that differ in spread
    // rather than location also raise R̂.
    Chains folded = halves;
    for (auto& half : folded)
        for (double& value : half)
            value = std::fabs(value - median);
    return std::max(rhatOf(normalScores(halves)), rhatOf(normalScores(folded)));
}

double bulkEffectiveSampleSize(const std::vector<std::vector<double>>& chains)
{
    // Normal scores of the halves; total is S, the number of draws kept after splitting.
    const Chains scores = normalScores(splitHalves(chains));
    const std::size_t n = scores.front().size();
    const double total = static_cast<double>(n * scores.size());
    const Variances v = variancesOf(scores);
    // When the scores do not vary (or var⁺ is NaN), every draw counts as independent and S is
    // returned.
    if (!(v.plus > 0))
        return total;
    std::vector<double> meanCovariance(n, 0);
    for (const auto& chain : scores) {
        const auto covariances = autocovariances(chain);
        for (std::size_t t = 0; t < n; ++t)
            meanCovariance[t] += covariances[t] / static_cast<double>(scores.size());
    }
    // W from the biased lag-0 autocovariances, as ρ̂_t compares with them.
    const double within = meanCovariance[0] * static_cast<double>(n) / static_cast<double>(n - 1);
    const auto rho = [&](std::size_t t) { return 1 - (within - meanCovariance[t]) / v.plus; };

    // Sized n + 1 so rhos[last + 1] stays in range: the loop ends with last + 1 ≤ n.
    std::vector<double> rhos(n + 1, 0);
    rhos[0] = 1;
    rhos[1] = n > 1 ? rho(1) : 0;
    double even = 1;
    double odd = rhos[1];
    std::size_t last = 1;
    // Geyer's initial positive sequence: lag pairs (even, odd) are taken while the previous pair
    // sum is positive. A pair summing below 0 is not stored and stays 0, and it ends the loop.
    while (last + 4 < n && even + odd > 0) {
        even = rho(last + 1);
        odd = rho(last + 2);
        if (even + odd >= 0) {
            rhos[last + 1] = even;
            rhos[last + 2] = odd;
        }
        last += 2;
    }
    // The even lag after the last pair is kept only if it is positive.
    if (even > 0)
        rhos[last + 1] = even;
    // Makes the pair sums non-increasing: a pair exceeding the one before it is replaced by half
    // that earlier sum at both lags.
    for (std::size_t t = 1; t + 3 <= last; t += 2)
        if (rhos[t + 1] + rhos[t + 2] > rhos[t - 1] + rhos[t]) {
            rhos[t + 1] = (rhos[t - 1] + rhos[t]) / 2;
            rhos[t + 2] = rhos[t + 1];
        }
    // τ = −1 + 2 Σ_{t<last} ρ̂_t + ρ̂_{last+1}.
    double tau = -1 + rhos[last + 1];
    for (std::size_t t = 0; t < last; ++t)
        tau += 2 * rhos[t];
    // For S = 1000 the floor is 1 / 3, capping the result at 3000.
    tau = std::max(tau, 1 / std::log10(total));
    return total / tau;
}

}  // namespace kelvara
