/*
 * Runs the posterior-predictive check. For each model draw, predictiveCheck seeds its own
 * generator from the seed and the draw's index. std::visit picks the replicate maker for counted
 * grains or for log ages. It then compares the K–S distance of the replicate from the draw's model
 * ages with that of the measured ages. p is the share of draws for which the replicate is at least
 * as far; for example, 30 of 200 gives 0.15.
 */
#include "analysis/predictive_check.h"

#include <algorithm>
#include <cmath>

#include "analysis/two_sample_tests.h"
#include "platform/random_deviates.h"

namespace kelvara {
namespace {

// The location of one replicate grain on the age scale: a model age's plus σ z.
double drawLocation(const AgeScale& scale, const ModelDraw& draw, UniformGenerator& generator)
{
    // The min keeps k within the ages even if the product reaches the number of ages.
    const auto k = std::min(draw.ages.size() - 1, static_cast<std::size_t>(generator.next() * static_cast<double>(draw.ages.size())));
    return scale.valueOf(draw.ages[k]) + draw.sigma * standardNormalDeviate(generator);
}

std::vector<double> replicateAges(const CountData& data, const AgeScale& scale, const ModelDraw& draw,
                                  UniformGenerator& generator)
{
    std::vector<double> ages;
    for (const TrackCounts& grain : data.grains) {
        const auto tracks = static_cast<std::int64_t>(std::llround(grain.ns + grain.ni));
        const double location = drawLocation(scale, draw, generator);
        // A NaN location gives θ = 0, so every track of that grain is drawn as Ni.
        const double theta = std::isnan(location) ? 0 : 1 / (1 + std::exp(-location));
        // The grain keeps its total of tracks, rounded to a whole number, and only the split
        // between Ns and Ni is drawn.
        const auto ns = binomialDeviate(tracks, theta, generator);
        if (const auto age = ageOfCounts(data, static_cast<double>(ns), static_cast<double>(tracks - ns)))
            ages.push_back(*age);
    }
    return ages;
}

std::vector<double> replicateAges(const LogAges& data, const AgeScale& scale, const ModelDraw& draw,
                                  UniformGenerator& generator)
{
    std::vector<double> ages;
    for (const double se : data.se) {
        const double location = drawLocation(scale, draw, generator);
        if (!std::isnan(location))
            ages.push_back(std::exp(location + se * standardNormalDeviate(generator)));
    }
    return ages;
}

double distance(std::span<const double> ages, std::span<const double> model)
{
    // An empty sample counts as the greatest possible distance, 1. An empty replicate is therefore
    // always at least as far as the measured ages.
    if (ages.empty())
        return 1;
    const DistributionDistances d = distributionDistances(ages, model);
    return std::max(d.above, d.below);
}

}  // namespace

PredictiveCheck predictiveCheck(const PeakData& data, const AgeScale& scale, std::span<const ModelDraw> draws,
                                std::uint64_t seed)
{
    const std::vector<double> measured = measuredAgesOf(data);
    PredictiveCheck check;
    int atLeastAsFar = 0;
    for (std::size_t r = 0; r < draws.size(); ++r) {
        // Each draw has its own stream, so the result does not depend on the order in which draws
        // are visited.
        UniformGenerator generator(UniformGenerator::streamSeed(seed, r));
        const auto replicate = std::visit(
            [&](const auto& grains) { return replicateAges(grains, scale, draws[r], generator); }, data);
        if (distance(replicate, draws[r].ages) >= distance(measured, draws[r].ages))
            ++atLeastAsFar;
        ++check.replicates;
    }
    // With no draws, p stays at its default of 1 and the check counts as consistent.
    if (check.replicates > 0)
        check.p = static_cast<double>(atLeastAsFar) / check.replicates;
    return check;
}

}  // namespace kelvara
