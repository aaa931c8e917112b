// The fit of a profile to a counted sample, on samples simulated from known scenarios.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <random>

#include "analysis/profile_fit.h"
#include "analysis/profile_parameters.h"
#include "fit_scenarios.h"

namespace kelvara {
namespace {

using namespace fit_scenarios;

// The coverage runs take about a minute in an optimised build; other builds run one sample per
// scenario with short chains through the same code instead.
constexpr int kSamplesPerScenario = kLongRuns ? 12 : 1;
constexpr int kSteps = kLongRuns ? 2500 : 300;

const AgeAxis kAxis = kFitAxis;
// An extra-Poissonian coefficient of variation of 20 %: σ = √ln(1 + 0.2²) = 0.198.
constexpr double kVariation = 0.2;
const double kTrueSigma = std::sqrt(std::log(1 + kVariation * kVariation));

// Node x of a profile in percent of the plot width, bottom to top.
using Profile = std::vector<double>;

ProfileFitRequest requestFor(std::uint64_t seed, int steps = kSteps)
{
    ProfileFitRequest request;
    // The search starts from the diagonal, not from the truth.
    request.model = scenario(kDiagonal);
    request.axis = kAxis;
    request.steps = steps;
    request.seed = seed;
    request.threads = 2;
    return request;
}

ProfileFit fitted(const Profile& truth, int grains, std::uint64_t seed)
{
    const PeakData data{countedSample(syntheticAges(scenario(truth), kAxis), grains, kVariation, seed)};
    auto fit = fitProfile(data, requestFor(seed));
    EXPECT_TRUE(fit) << fit.error().reason;
    return std::move(fit.value());
}

// Profiles drawn from the fit's own prior: node ages uniform within the axis and in order.
std::vector<Profile> profilesFromThePrior(int count)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> percent(5, 95);
    std::vector<Profile> profiles;
    for (int k = 0; k < count; ++k) {
        Profile profile(7);
        for (double& x : profile)
            x = percent(generator);
        std::sort(profile.begin(), profile.end());
        profiles.push_back(profile);
    }
    return profiles;
}

// What the coverage runs count.
struct Tally {
    int inside = 0;
    int checked = 0;
    int rejected = 0;
    int fits = 0;
    double worstRhat = 1;
    double sumOfP = 0;

    [[nodiscard]] double coverage() const { return static_cast<double>(inside) / checked; }
};

void count(Tally& tally, const ProfileFit& fit, const Profile& truth)
{
    for (std::size_t node = 1; node + 1 < truth.size(); ++node) {
        const double age = ageOf(truth[node]);
        tally.inside += fit.ageBands[node].lo <= age && age <= fit.ageBands[node].hi ? 1 : 0;
        ++tally.checked;
    }
    tally.rejected += fit.check.consistent() ? 0 : 1;
    tally.sumOfP += fit.check.p;
    tally.worstRhat = std::max(tally.worstRhat, fit.rhatMax);
    ++tally.fits;
    EXPECT_LT(fit.sigmaBand.lo, kTrueSigma);
    EXPECT_GT(fit.sigmaBand.hi, kTrueSigma * 0.7);
}

// The true interior node ages fall inside the 90 % intervals about 90 % of the time, for a break
// in slope and for profiles drawn from the prior; the chains agree, and the predictive check
// rejects the true model about as often as its level says, not more.
TEST(ProfileFit, IntervalsCoverTheTrueAges)
{
    const Profile breakInSlope{20, 25, 30, 35, 55, 75, 85};
    std::vector<Profile> truths(static_cast<std::size_t>(kSamplesPerScenario), breakInSlope);
    for (const Profile& profile : profilesFromThePrior(kSamplesPerScenario))
        truths.push_back(profile);
    Tally tally;
    for (std::size_t k = 0; k < truths.size(); ++k)
        count(tally, fitted(truths[k], 100, 1000 + k), truths[k]);
    const double meanP = tally.sumOfP / tally.fits;
    std::printf("coverage %.3f of %d nodes, %d of %d fits rejected, mean p %.2f, largest R-hat %.3f\n",
                tally.coverage(), tally.checked, tally.rejected, tally.fits, meanP, tally.worstRhat);
    if (kLongRuns) {
        EXPECT_LT(tally.worstRhat, 1.1);
        // 120 nodes in 24 fits, correlated within a fit: a binomial spread of ±3 % and more.
        EXPECT_GT(tally.coverage(), 0.8);
        EXPECT_LT(tally.coverage(), 0.98);
        EXPECT_LE(tally.rejected, 4);
        // Posterior-predictive p-values of a true model gather around 0.5, not near 0.
        EXPECT_GT(meanP, 0.3);
    }
}

// Where nodes tie (a step, a uniform profile) the flat prior on ordered ages spreads the tied
// nodes apart, and a spread of the synthetic ages trades against σ, so node intervals need not
// cover the tie; what the sample fixes firmly, the mean of the synthetic ages, is still covered.
TEST(ProfileFit, TiedNodesStillGiveTheMeanSyntheticAge)
{
    const std::vector<Profile> truths{{30, 30, 30, 30, 70, 70, 70}, {50, 50, 50, 50, 50, 50, 50}};
    const auto meanOf = [](std::span<const double> ages) {
        return std::accumulate(ages.begin(), ages.end(), 0.0) / static_cast<double>(ages.size());
    };
    int inside = 0;
    int checked = 0;
    for (const Profile& truth : truths)
        for (int sample = 0; sample < kSamplesPerScenario; ++sample) {
            const ProfileFit fit = fitted(truth, 100, 2000 + static_cast<std::uint64_t>(sample));
            const ProfileParameters parameters(scenario(kDiagonal), kAxis, fit.axis, {});
            const auto elevation = parameters.start(0).elevation;
            std::vector<double> means;
            std::array<double, kSyntheticGrains> ages{};
            for (std::size_t draw = 0; draw < fit.draws.count(); ++draw) {
                parameters.modelAges(fit.draws.ages(draw), elevation, ages);
                means.push_back(meanOf(ages));
            }
            const Band band = bandOf(means).value();
            const double trueMean = meanOf(syntheticAges(scenario(truth), kAxis));
            inside += band.lo <= trueMean && trueMean <= band.hi ? 1 : 0;
            ++checked;
        }
    std::printf("mean synthetic age: covered in %d of %d fits\n", inside, checked);
    if (kLongRuns) {
        EXPECT_GE(inside, checked * 3 / 4);
    }
}

// Four times the grains make the intervals about half as wide (√4), clearly narrower.
TEST(ProfileFit, IntervalsNarrowWithMoreGrains)
{
    const Profile truth{20, 25, 30, 35, 55, 75, 85};
    const auto meanWidth = [&](int grains) {
        double width = 0;
        for (std::uint64_t seed = 1; seed <= (kLongRuns ? 2 : 1); ++seed) {
            const ProfileFit fit = fitted(truth, grains, seed);
            for (std::size_t node = 1; node + 1 < truth.size(); ++node)
                width += fit.ageBands[node].hi - fit.ageBands[node].lo;
        }
        return width;
    };
    const double few = meanWidth(50);
    const double many = meanWidth(200);
    std::printf("interval widths: 50 grains %.1f, 200 grains %.1f\n", few / 10, many / 10);
    EXPECT_LT(many, 0.75 * few);
}

// A profile locked far from the sample's ages fails the predictive check.
TEST(ProfileFit, AWrongLockedProfileFailsThePredictiveCheck)
{
    const PeakData data{countedSample(syntheticAges(scenario({20, 25, 30, 35, 55, 75, 85}), kAxis), 100, kVariation, 5)};
    ProfileFitRequest request = requestFor(5, 300);
    request.model = scenario({80, 82, 84, 86, 88, 90, 92});
    request.locked.assign(7, true);
    const auto fit = fitProfile(data, request);
    ASSERT_TRUE(fit) << fit.error().reason;
    EXPECT_LT(fit.value().check.p, kConsistentP);
    EXPECT_FALSE(fit.value().check.consistent());
    for (std::size_t node = 0; node < 7; ++node) {
        const double age = ageOf(request.model.ProfNode[0][nodesInUse(true)[node]] / layout::pictProf.width * 100);
        EXPECT_NEAR(fit.value().ageBands[node].lo, age, 1e-9);
        EXPECT_NEAR(fit.value().ageBands[node].hi, age, 1e-9);
        EXPECT_NEAR(fit.value().bestAges[node], age, 1e-9);
    }
}

// The same seed gives the same draws, on one thread or on two.
TEST(ProfileFit, SameSeedSameDrawsOnAnyNumberOfThreads)
{
    const PeakData data{countedSample(syntheticAges(scenario({20, 25, 30, 35, 55, 75, 85}), kAxis), 60, kVariation, 9)};
    ProfileFitRequest request = requestFor(9, 200);
    request.threads = 1;
    const auto one = fitProfile(data, request);
    const auto again = fitProfile(data, request);
    request.threads = 2;
    const auto two = fitProfile(data, request);
    ASSERT_TRUE(one && again && two);
    EXPECT_EQ(one.value().draws.nodeAges, again.value().draws.nodeAges);
    EXPECT_EQ(one.value().draws.nodeAges, two.value().draws.nodeAges);
    EXPECT_EQ(one.value().draws.logLikelihood, two.value().draws.logLikelihood);
    EXPECT_EQ(one.value().check.p, two.value().check.p);
    request.seed = 10;
    EXPECT_NE(fitProfile(data, request).value().draws.nodeAges, one.value().draws.nodeAges);
}

// Progress rises to 1; a cancel flag stops the chains and the fit is refused.
TEST(ProfileFit, ReportsProgressAndStopsWhenCancelled)
{
    const PeakData data{countedSample(syntheticAges(scenario(kDiagonal), kAxis), 40, kVariation, 3)};
    ProfileFitRequest request = requestFor(3, 600);
    std::vector<double> shares;
    request.control.progress = [&shares](double share) { shares.push_back(share); };
    ASSERT_TRUE(fitProfile(data, request));
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back(), 1);

    std::atomic<bool> cancel{false};
    int calls = 0;
    request.control.progress = [&](double) { cancel = ++calls == 2; };
    request.control.cancel = &cancel;
    const auto cancelled = fitProfile(data, request);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().reason, "cancelled");
    EXPECT_LT(calls, 10);
}

// Grains read only from the upper part of the relief leave the lowest nodes to the prior, unless a
// bedrock sample is read near them.
TEST(ProfileFit, NodesBelowEveryGrainAreUnconstrained)
{
    const SynthesisModel highOnly = scenario(kDiagonal, {40, 45, 50, 60, 70, 85, 100});
    const PeakData data{countedSample(syntheticAges(highOnly, kAxis), 40, kVariation, 4)};
    ProfileFitRequest request = requestFor(4, 100);
    request.model = highOnly;
    EXPECT_EQ(fitProfile(data, request).value().unconstrained, (std::vector<std::size_t>{0, 1}));
    request.bedrock = {{5, 70, 2}};
    EXPECT_TRUE(fitProfile(data, request).value().unconstrained.empty());
    request.bedrock = {{25, 70, 2}};
    EXPECT_EQ(fitProfile(data, request).value().unconstrained, (std::vector<std::size_t>{0}));
}

// Too few grains, or none with a track, are refused before anything is computed.
TEST(ProfileFit, RefusesSamplesTooSmallToFit)
{
    ProfileFitRequest request = requestFor(1, 200);
    int calls = 0;
    request.control.progress = [&calls](double) { ++calls; };
    const auto nine = fitProfile(PeakData{countedSample(syntheticAges(scenario(kDiagonal), kAxis), 9, 0, 1)}, request);
    ASSERT_FALSE(nine);
    EXPECT_EQ(nine.error().reason, "a fit needs at least 10 grains with tracks, the sample has 9");
    CountData noInduced = countedSample(syntheticAges(scenario(kDiagonal), kAxis), 20, 0, 1);
    for (TrackCounts& grain : noInduced.grains)
        grain.ni = 0;
    const auto unbounded = fitProfile(PeakData{noInduced}, request);
    ASSERT_FALSE(unbounded);
    EXPECT_EQ(unbounded.error().reason, "no grain has an induced track: the sample's ratio has no bound");
    LogAges fewAges{{std::log(100.0), std::log(120.0)}, {0.1, 0.1}};
    EXPECT_EQ(fitProfile(PeakData{fewAges}, request).error().reason,
              "a fit needs at least 10 ages with errors, the sample has 2");
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kelvara
