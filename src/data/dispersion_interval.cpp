#include "data/dispersion_interval.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvara {
namespace {

struct Share {
    double m;  // Ns + Ni
    double y;  // Ns / m
};

constexpr double kHalfCut = kChiSquare95 / 2;
// The dispersions searched: 0 and a geometric ladder from 0.1 % to 6400 %.
constexpr double kFirstRung = 1e-3;
constexpr double kRungRatio = 1.25;
constexpr double kLargestDispersion = 64;
constexpr int kGoldenSteps = 40;
constexpr int kBisections = 40;

constexpr double kInfinite = std::numeric_limits<double>::infinity();

// Minus the log-likelihood at (η, σ), without its constant; +∞ where it is not defined.
double negativeLogLikelihood(std::span<const Share> shares, double eta, double sigma)
{
    const double binomial = eta * (1 - eta);
    const double extra = sigma * sigma * binomial * binomial;
    double sum = 0;
    for (const Share& share : shares) {
        const double variance = (binomial + extra * (share.m - 1)) / share.m;
        const double deviation = share.y - eta;
        sum += 0.5 * (std::log(variance) + deviation * deviation / variance);
    }
    return std::isfinite(sum) ? sum : kInfinite;
}

// The smallest value of a unimodal function on [low, high] and where it lies, by golden sections.
template <typename Function>
std::pair<double, double> goldenMinimum(const Function& f, double low, double high)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double left = high - ratio * (high - low);
    double right = low + ratio * (high - low);
    double leftValue = f(left);
    double rightValue = f(right);
    for (int step = 0; step < kGoldenSteps; ++step) {
        if (leftValue <= rightValue) {
            high = right;
            right = left;
            rightValue = leftValue;
            left = high - ratio * (high - low);
            leftValue = f(left);
        } else {
            low = left;
            left = right;
            leftValue = rightValue;
            right = low + ratio * (high - low);
            rightValue = f(right);
        }
    }
    return leftValue <= rightValue ? std::pair{left, leftValue} : std::pair{right, rightValue};
}

// Where an increasing-then-crossing function g (g(inside) < 0 <= g(outside)) crosses 0.
template <typename Function>
double crossing(const Function& g, double inside, double outside)
{
    for (int step = 0; step < kBisections; ++step) {
        const double middle = (inside + outside) / 2;
        (g(middle) < 0 ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

class ProfileLikelihood {
public:
    explicit ProfileLikelihood(std::span<const TrackCounts> grains)
    {
        double tracks = 0;
        double spontaneous = 0;
        for (const TrackCounts& grain : grains) {
            const Share& share = shares_.emplace_back(Share{grain.ns + grain.ni, grain.ns / (grain.ns + grain.ni)});
            tracks += share.m;
            spontaneous += share.m * share.y;
        }
        pooled_ = spontaneous / tracks;
    }

    // Minus the log-likelihood at σ, maximised over η within ten standard errors of the
    // weighted mean share, where the maximum lies.
    double operator()(double sigma) const
    {
        const auto [centre, error] = weightedMean(sigma);
        const double low = std::max(centre - 10 * error, 0.0);
        const double high = std::min(centre + 10 * error, 1.0);
        if (!(high > low))
            return kInfinite;
        return goldenMinimum([&](double eta) { return negativeLogLikelihood(shares_, eta, sigma); }, low, high)
            .second;
    }

private:
    // Σwy / Σw and 1 / √Σw at σ, with the weights taken at the pooled share.
    std::pair<double, double> weightedMean(double sigma) const
    {
        const double binomial = pooled_ * (1 - pooled_);
        double weights = 0;
        double weightedShares = 0;
        for (const Share& share : shares_) {
            const double w = share.m / (binomial + sigma * sigma * binomial * binomial * (share.m - 1));
            weights += w;
            weightedShares += w * share.y;
        }
        return {weightedShares / weights, 1 / std::sqrt(weights)};
    }

    std::vector<Share> shares_;
    // Σmy / Σm, the share at which the weights of weightedMean are taken.
    double pooled_ = 0;
};

}  // namespace

std::optional<DispersionInterval> dispersionInterval(std::span<const TrackCounts> grains)
{
    double induced = 0;
    for (const TrackCounts& grain : grains)
        induced += grain.ni;
    if (grains.empty() || !(induced > 0))
        return std::nullopt;
    const ProfileLikelihood profile(grains);

    // The ladder's best rung brackets the maximum between its neighbours; the ladder stops where
    // the profile has fallen by more than the cut from the best so far.
    std::vector<double> rungs{0};
    std::vector<double> values{profile(0)};
    std::size_t best = 0;
    for (double sigma = kFirstRung; sigma <= kLargestDispersion; sigma *= kRungRatio) {
        rungs.push_back(sigma);
        values.push_back(profile(sigma));
        if (values.back() < values[best])
            best = values.size() - 1;
        if (values.back() - values[best] > kHalfCut)
            break;
    }
    if (!(values.back() - values[best] > kHalfCut) || !std::isfinite(values[best]))
        return std::nullopt;

    const double bracketLow = best == 0 ? 0 : rungs[best - 1];
    const auto [peak, peakValue] = goldenMinimum(profile, bracketLow, rungs[best + 1]);
    const double lowest = std::min(peakValue, values[best]);
    const double at = peakValue <= values[best] ? peak : rungs[best];
    const auto beyondCut = [&](double sigma) { return profile(sigma) - lowest - kHalfCut; };

    DispersionInterval interval;
    if (values.front() - lowest > kHalfCut)
        interval.low = crossing(beyondCut, at, 0);
    interval.high = crossing(beyondCut, at, rungs.back());
    return interval;
}

}  // namespace kelvara
