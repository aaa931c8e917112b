/*
 * Turns grain track counts into radial-plot points and converts between ages and slopes on that
 * plot. For the same central age and decay constant, slopeOfAge and ageOfSlope undo each other.
 */
#include "plots/radial_scale.h"

#include <cmath>

namespace kelvara {
namespace {

// The decay constant per Ma, as the ages are in Ma.
double perMa(double LambdaD)
{
    return LambdaD * 1e6;
}

}  // namespace

double centralLogRatio(double eta)
{
    return std::log(eta / (1 - eta));
}

std::vector<RadialPoint> radialPoints(std::span<const TrackCounts> grains, double z0)
{
    std::vector<RadialPoint> points;
    points.reserve(grains.size());
    for (const TrackCounts& grain : grains) {
        const double spontaneous = grain.ns + 0.5;
        const double induced = grain.ni + 0.5;
        const double error = std::sqrt(1 / spontaneous + 1 / induced);
        // Example: Ns 9 and Ni 4 give 9.5 and 4.5, so σ = √(1/9.5 + 1/4.5) ≈ 0.572 and the
        // precision is about 1.75.
        points.push_back({1 / error, (std::log(spontaneous / induced) - z0) / error});
    }
    return points;
}

std::optional<double> slopeOfAge(double age, double centralAge, double LambdaD)
{
    if (!(age > 0))
        return std::nullopt;
    const double lambda = perMa(LambdaD);
    // expm1 keeps e^(λt) - 1 accurate for small λt. A central age of 0 divides by zero and a
    // negative one makes the ratio negative, and the finiteness check turns both into absent.
    const double slope = std::log(std::expm1(lambda * age) / std::expm1(lambda * centralAge));
    return std::isfinite(slope) ? std::optional<double>(slope) : std::nullopt;
}

double ageOfSlope(double slope, double centralAge, double LambdaD)
{
    const double lambda = perMa(LambdaD);
    return std::log1p(std::expm1(lambda * centralAge) * std::exp(slope)) / lambda;
}

}  // namespace kelvara
