/*
 * Fits the central age of ages with errors on the log scale. For a trial μ and σ, passSums gathers
 * the weighted sums that both the update step and the final age and errors need. The fit starts
 * from the σ = 0 mean and first checks for spread beyond the errors. Only then does it iterate σ
 * from kStartDispersion, until the change is below kCentralTolerance or kMaxCentralPasses is
 * reached.
 */
#include "data/log_age_central.h"

#include <cmath>
#include <vector>

#include "data/log_ages.h"

namespace kelvara {
namespace {

constexpr double kStartDispersion = 0.6;

// The sums of one pass at (μ, σ): Σw, Σw²(z − μ)², Σwz and Σw².
struct PassSums {
    double weights = 0;
    double squares = 0;
    double weightedLogs = 0;
    double squaredWeights = 0;
};

PassSums passSums(const LogAges& grains, double mu, double sigma)
{
    PassSums sums;
    for (std::size_t grain = 0; grain < grains.z.size(); ++grain) {
        const double w = 1 / (grains.se[grain] * grains.se[grain] + sigma * sigma);
        const double deviation = grains.z[grain] - mu;
        sums.weights += w;
        sums.squares += w * w * deviation * deviation;
        sums.weightedLogs += w * grains.z[grain];
        sums.squaredWeights += w * w;
    }
    return sums;
}

}  // namespace

std::optional<CentralAge> centralAgeOfAges(const AgesWithErrors& ages)
{
    const auto logAges = logAgesOf(ages);
    if (!logAges)
        return std::nullopt;
    const LogAges& grains = logAges.value();

    CentralAge central;
    PassSums fixed = passSums(grains, 0, 0);
    // At σ = 0 each weight is 1/s², so this is the inverse-variance mean of the log ages.
    double mu = fixed.weightedLogs / fixed.weights;
    double sigma = 0;
    // Where the ages spread no more than their errors at σ = 0 the maximum lies at σ = 0.
    if (passSums(grains, mu, 0).squares > fixed.weights) {
        sigma = kStartDispersion;
        while (central.iterations < kMaxCentralPasses && !central.converged) {
            const PassSums sums = passSums(grains, mu, sigma);
            // The new σ uses sums taken at the previous μ; for example σ = 0.6 with Σw²(z − μ)²/Σw
            // = 1.21 gives 0.6 × 1.1 = 0.66.
            const double next = sigma * std::sqrt(sums.squares / sums.weights);
            mu = sums.weightedLogs / sums.weights;
            central.converged = std::fabs(next - sigma) < kCentralTolerance;
            sigma = next;
            ++central.iterations;
        }
    } else {
        central.iterations = 1;
        central.converged = true;
    }
    const PassSums final = passSums(grains, mu, sigma);
    central.t = std::exp(mu);
    central.se = central.t / std::sqrt(final.weights);
    central.disp = sigma;
    // dispSE stays unset for σ at or below kNoDispersion, where 1/σ would blow up.
    if (sigma > kNoDispersion)
        central.dispSE = 1 / (sigma * std::sqrt(2 * final.squaredWeights));
    // A huge μ makes exp overflow, and then no central age is returned rather than an infinite
    // one.
    if (!std::isfinite(central.t) || !std::isfinite(central.se))
        return std::nullopt;
    return central;
}

}  // namespace kelvara
