#include "data/central_age.h"

#include <cmath>

#include "data/age_errors.h"
#include "data/dispersion_interval.h"

namespace kelvara {
namespace {

constexpr double kStartDispersion = 0.6;

// Per-grain values of the iteration, kept side by side so that each pass is one tight loop.
struct Grains {
    std::vector<double> total;  // m = Ns + Ni
    std::vector<double> share;  // y = Ns / m
};

// The sums of one pass at (η, σ): Σw, Σw²(y - η)² and Σwy.
struct PassSums {
    double weights = 0;
    double squares = 0;
    double weightedShares = 0;
};

PassSums passSums(const Grains& grains, double eta, double sigma)
{
    const double binomial = eta * (1 - eta);
    const double extra = sigma * sigma * binomial * binomial;
    PassSums sums;
    for (std::size_t grain = 0; grain < grains.total.size(); ++grain) {
        const double m = grains.total[grain];
        const double y = grains.share[grain];
        const double w = m / (binomial + extra * (m - 1));
        sums.weights += w;
        sums.squares += w * w * (y - eta) * (y - eta);
        sums.weightedShares += w * y;
    }
    return sums;
}

// se(σ) = 1 / (σ √(2 ΣW²)) with W = w η²(1 - η)², the weights at the final η and σ.
std::optional<double> dispersionError(const Grains& grains, double eta, double sigma)
{
    if (!(sigma > kNoDispersion))
        return std::nullopt;
    const double binomial = eta * (1 - eta);
    const double extra = sigma * sigma * binomial * binomial;
    double sum = 0;
    for (const double m : grains.total) {
        const double logWeight = m / (binomial + extra * (m - 1)) * binomial * binomial;
        sum += logWeight * logWeight;
    }
    const double error = 1 / (sigma * std::sqrt(2 * sum));
    return std::isfinite(error) ? std::optional<double>(error) : std::nullopt;
}

// Whether the estimating equations have no root at σ > 0: at σ = 0 and the pooled share the
// grains' weighted squared deviations Σw²(y - η)² do not exceed Σw, so every pass would shrink σ
// towards 0 without reaching it. The maximum then lies on the boundary, σ = 0.
bool atBoundary(const Grains& grains, double pooledEta)
{
    const PassSums sums = passSums(grains, pooledEta, 0);
    return sums.squares <= sums.weights;
}

}  // namespace

std::vector<TrackCounts> countedGrains(const MeasuredData& sample)
{
    std::vector<TrackCounts> grains;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        if (sample.DATns[grain] + sample.DATni[grain] >= 1)
            grains.push_back({sample.DATns[grain], sample.DATni[grain]});
    return grains;
}

std::optional<CentralEstimate> estimateCentralValue(std::span<const TrackCounts> counts, int maxPasses,
                                                    double tolerance)
{
    Grains grains;
    double sumNs = 0;
    double sumNi = 0;
    for (const TrackCounts& grain : counts) {
        grains.total.push_back(grain.ns + grain.ni);
        grains.share.push_back(grain.ns / (grain.ns + grain.ni));
        sumNs += grain.ns;
        sumNi += grain.ni;
    }
    if (counts.empty() || !(sumNi > 0))
        return std::nullopt;

    CentralEstimate estimate;
    double eta = sumNs / (sumNs + sumNi);
    if (atBoundary(grains, eta)) {
        estimate.eta = eta;
        estimate.etaSE = 1 / std::sqrt(passSums(grains, eta, 0).weights);
        estimate.iterations = 1;
        estimate.converged = true;
        return estimate;
    }
    double sigma = kStartDispersion;
    while (estimate.iterations < maxPasses && !estimate.converged) {
        const PassSums sums = passSums(grains, eta, sigma);
        const double next = sigma * std::sqrt(sums.squares / sums.weights);
        eta = sums.weightedShares / sums.weights;
        estimate.converged = std::fabs(next - sigma) < tolerance;
        sigma = next;
        ++estimate.iterations;
    }
    estimate.eta = eta;
    estimate.dispersion = sigma;
    estimate.etaSE = 1 / std::sqrt(passSums(grains, eta, sigma).weights);
    estimate.dispersionSE = dispersionError(grains, eta, sigma);
    if (!std::isfinite(eta) || !std::isfinite(sigma) || !std::isfinite(estimate.etaSE) || !(eta < 1))
        return std::nullopt;
    return estimate;
}

std::optional<CentralAge> centralAge(std::span<const TrackCounts> grains, const AgeEquation& equation, double LambdaD)
{
    const auto estimate = estimateCentralValue(grains);
    if (!estimate)
        return std::nullopt;
    const double eta = estimate->eta;
    const auto age = equation.age(eta / (1 - eta));
    if (!age)
        return std::nullopt;
    // The relative error of the ratio η / (1 - η) is se(η) / (η (1 - η)).
    const double se = ageError(*age, estimate->etaSE / (eta * (1 - eta)), LambdaD);
    if (!std::isfinite(se))
        return std::nullopt;
    return CentralAge{eta, *age, se, estimate->dispersion, estimate->dispersionSE, dispersionInterval(grains),
                      estimate->iterations, estimate->converged, std::nullopt};
}

}  // namespace kelvara
