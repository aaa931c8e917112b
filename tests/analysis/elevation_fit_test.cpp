// The fit with bedrock ages: the elevation curve and the profile told apart, on samples simulated
// from a known catchment.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "analysis/profile_fit.h"
#include "analysis/scenario_likelihood.h"
#include "fit_scenarios.h"

namespace kelvara {
namespace {

using namespace fit_scenarios;

// Five seeds in a long run, one with short chains otherwise.
constexpr int kSeeds = kLongRuns ? 5 : 1;
constexpr int kSteps = kLongRuns ? 5000 : 300;
const AgeAxis kAxis = kFitAxis;
// The true catchment: a profile steepening upwards (percent of the age axis) and an elevation
// curve far from the drawn diagonal, with little low ground.
const std::vector<double> kTrueProfile{5, 12.5, 25, 37.5, 50, 70, 90};
const std::vector<double> kTrueElevation{20, 45, 58, 68, 77, 87, 96};
const SynthesisModel kTruth = scenario(kTrueProfile, kTrueElevation);

bool inside(const Band& band, double value)
{
    return band.lo <= value && value <= band.hi;
}

// How often the true values fall inside the 90 % intervals.
struct Coverage {
    int inside = 0;
    int checked = 0;

    void count(bool hit)
    {
        inside += hit ? 1 : 0;
        ++checked;
    }
    [[nodiscard]] double share() const { return static_cast<double>(inside) / checked; }
};

// What a seed gives: the laboratory's counts of 200 grains of the true catchment (a dispersion of
// 10 %) and 12 bedrock ages of its profile with 3 Ma errors.
struct Simulated {
    PeakData data;
    std::vector<BedrockAge> bedrock;
};

Simulated simulated(std::uint64_t seed)
{
    return {PeakData{countedSample(syntheticAges(kTruth, kAxis), 200, 0.1, seed)}, bedrockAges(kTruth, kAxis, 12, 3, seed)};
}

ProfileFit fitted(const SynthesisModel& start, FitCurves free, std::uint64_t seed, int steps = kSteps, int threads = 2)
{
    const Simulated sample = simulated(seed);
    ProfileFitRequest request;
    request.model = start;
    request.axis = kAxis;
    request.free = free;
    request.bedrock = sample.bedrock;
    request.steps = steps;
    request.seed = seed;
    request.threads = threads;
    auto fit = fitProfile(sample.data, request);
    EXPECT_TRUE(fit) << fit.error().reason;
    return std::move(fit.value());
}

std::vector<double> twipsOf(std::span<const double> elevationPercents)
{
    std::vector<double> twips;
    for (const double percent : elevationPercents)
        twips.push_back(percent / 100 * layout::pictElev.width);
    return twips;
}

// The 90 % interval of the composite (the synthetic age of a share of the sediment) over the draws.
Band compositeBand(const ProfileFit& fit, std::size_t grain)
{
    const ProfileParameters parameters(scenario(kDiagonal), kAxis, fit.axis, {});
    std::vector<double> ages;
    std::array<double, kSyntheticGrains> model{};
    for (std::size_t draw = 0; draw < fit.draws.count(); draw += 10) {
        parameters.modelAges(fit.draws.ages(draw), twipsOf(fit.draws.elevation(draw)), model);
        ages.push_back(model[grain]);
    }
    return bandOf(ages).value();
}

// The log-likelihood of the best fit: the sample's and the bedrock ages', computed anew.
void expectTheBestLikelihood(const ProfileFit& fit, const Simulated& sample)
{
    const ProfileParameters parameters(scenario(kDiagonal), kAxis, fit.axis, {});
    std::array<double, kSyntheticGrains> model{};
    parameters.modelAges(fit.bestAges, twipsOf(fit.bestElevation), model);
    const double bedrock = BedrockLikelihood(sample.bedrock, true).logLikelihood(fit.bestAges);
    EXPECT_NEAR(fit.bedrockLogLikelihood, bedrock, 1e-9);
    const double detrital = ScenarioLikelihood::make(sample.data).value().logLikelihood(model, fit.bestSigma);
    EXPECT_NEAR(fit.logLikelihood, detrital + bedrock, 1e-6);
    EXPECT_EQ(fit.bedrockSamples, sample.bedrock.size());
}

// Both curves free, from the drawn diagonals: the true node ages, elevation nodes and composite
// fall in their 90 % intervals in most fits, and the drawn elevation curve, far from the truth
// where it differs by 15 % and more, mostly does not.
TEST(ElevationFit, BothCurvesRecoverTheCatchment)
{
    const auto trueComposite = syntheticAges(kTruth, kAxis);
    Coverage ages;
    Coverage elevation;
    Coverage composite;
    Coverage drawnStart;
    double worstRhat = 1;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const ProfileFit fit = fitted(scenario(kDiagonal), FitCurves::Both, 300 + static_cast<std::uint64_t>(seed));
        ASSERT_EQ(fit.draws.elevationNodes, 7u);
        for (std::size_t node = 0; node < 7; ++node) {
            ages.count(inside(fit.ageBands[node], ageOf(kTrueProfile[node])));
            elevation.count(inside(fit.elevationBands[node], kTrueElevation[node]));
            if (std::abs(kTrueElevation[node] - kDiagonal[node]) >= 15)
                drawnStart.count(inside(fit.elevationBands[node], kDiagonal[node]));
        }
        for (const std::size_t grain : {9, 29, 49, 69, 89})
            composite.count(inside(compositeBand(fit, grain), trueComposite[grain]));
        worstRhat = std::max(worstRhat, fit.rhatMax);
        expectTheBestLikelihood(fit, simulated(300 + static_cast<std::uint64_t>(seed)));
    }
    std::printf("coverage: node ages %.2f, elevation nodes %.2f, composite %.2f; drawn start inside %.2f; "
                "largest R-hat %.3f\n",
                ages.share(), elevation.share(), composite.share(), drawnStart.share(), worstRhat);
    if (kLongRuns) {
        // 35 nodes of each curve and 25 composite points, correlated within a fit: 90 % nominal.
        EXPECT_GE(ages.share(), 0.7);
        EXPECT_GE(elevation.share(), 0.7);
        EXPECT_GE(composite.share(), 0.7);
        EXPECT_LE(drawnStart.share(), 0.2);
        EXPECT_LT(worstRhat, 1.2);
    }
}

// The profile held at the truth: the elevation nodes are recovered (in their intervals, the
// interior ones' medians a few percent off where the drawn diagonal is 18 % off on average), the
// profile stays as given.
TEST(ElevationFit, TheElevationCurveUnderAKnownProfile)
{
    const int seeds = kLongRuns ? 3 : 1;
    Coverage elevation;
    double interiorMiss = 0;
    double worstRhat = 1;
    for (int seed = 1; seed <= seeds; ++seed) {
        const ProfileFit fit =
            fitted(scenario(kTrueProfile), FitCurves::Elevation, 400 + static_cast<std::uint64_t>(seed), kSteps / 2);
        worstRhat = std::max(worstRhat, fit.rhatMax);
        for (std::size_t node = 0; node < 7; ++node) {
            elevation.count(inside(fit.elevationBands[node], kTrueElevation[node]));
            if (node > 0 && node < 6)
                interiorMiss += std::abs(fit.elevationBands[node].median - kTrueElevation[node]) / (5 * seeds);
            EXPECT_NEAR(fit.bestAges[node], ageOf(kTrueProfile[node]), 1e-9);
            EXPECT_NEAR(fit.ageBands[node].hi - fit.ageBands[node].lo, 0, 1e-9);
        }
    }
    std::printf("elevation nodes: coverage %.2f, interior medians %.1f %% off, largest R-hat %.3f\n", elevation.share(),
                interiorMiss, worstRhat);
    if (kLongRuns) {
        EXPECT_GE(elevation.share(), 0.7);
        EXPECT_LT(interiorMiss, 5);
        EXPECT_LT(worstRhat, 1.2);
    }
}

struct ThreadCase {
    const char* name;
    FitCurves free;
};

void PrintTo(const ThreadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElevationFitThreads : public testing::TestWithParam<ThreadCase> {};

// The same seed gives the same draws, elevation nodes included, on one thread or on two.
TEST_P(ElevationFitThreads, SameSeedSameDraws)
{
    const ProfileFit one = fitted(scenario(kDiagonal), GetParam().free, 9, 200, 1);
    const ProfileFit two = fitted(scenario(kDiagonal), GetParam().free, 9, 200, 2);
    EXPECT_EQ(one.draws.nodeAges, two.draws.nodeAges);
    EXPECT_EQ(one.draws.elevationPercents, two.draws.elevationPercents);
    EXPECT_EQ(one.draws.logLikelihood, two.draws.logLikelihood);
    EXPECT_EQ(one.check.p, two.check.p);
    EXPECT_FALSE(one.draws.elevationPercents.empty());
}

INSTANTIATE_TEST_SUITE_P(Curves, ElevationFitThreads,
                         testing::Values(ThreadCase{"elevation", FitCurves::Elevation}, ThreadCase{"both", FitCurves::Both}));

// The elevation curve does not move without bedrock ages, nor with ones it cannot read; nothing runs.
TEST(ElevationFit, RefusesWithoutUsableBedrockAges)
{
    const PeakData data{countedSample(syntheticAges(kTruth, kAxis), 50, 0.2, 1)};
    const std::vector<std::tuple<FitCurves, std::vector<BedrockAge>, std::string>> cases{
        {FitCurves::Elevation, {}, kElevationNeedsBedrock},
        {FitCurves::Both, {}, kElevationNeedsBedrock},
        {FitCurves::Both, {{50, 100, 1}, {101, 120, 1}},
         "bedrock sample 2 needs an elevation from 0 to 100 % of the elevation axis, a finite age and an error above 0"},
        {FitCurves::Profile, {{50, 100, 0}},
         "bedrock sample 1 needs an elevation from 0 to 100 % of the elevation axis, a finite age and an error above 0"}};
    for (const auto& [free, bedrock, reason] : cases) {
        ProfileFitRequest request;
        request.model = scenario(kDiagonal);
        request.free = free;
        request.bedrock = bedrock;
        int calls = 0;
        request.control.progress = [&calls](double) { ++calls; };
        const auto fit = fitProfile(data, request);
        ASSERT_FALSE(fit);
        EXPECT_EQ(fit.error().reason, reason);
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace kelvara
