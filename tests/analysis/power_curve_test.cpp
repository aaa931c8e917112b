#include <gtest/gtest.h>

#include <numeric>

#include "analysis/power_curve.h"
#include "analysis/two_sample_tests.h"
#include "model/random_noise.h"

namespace kelvara {
namespace {

// The ages of the diagonal synthesis, 101..200 Ma, moved by `shift`.
std::vector<double> evenAges(double shift = 0)
{
    std::vector<double> ages(100);
    std::iota(ages.begin(), ages.end(), 101.0 + shift);
    return ages;
}

PowerRequest requestFor(AgePool first, AgePool second, int runs = 1000)
{
    PowerRequest request;
    request.first = std::move(first);
    request.second = std::move(second);
    request.runs = runs;
    request.seed = 77;
    return request;
}

PowerCurve curveOf(const PowerRequest& request, int threads = 1)
{
    MonteCarloControl control;
    control.threads = threads;
    const auto curve = computePowerCurve(request, control);
    EXPECT_TRUE(curve.has_value());
    return curve.value_or(PowerCurve{});
}

// Two samples of one continuous distribution: the test at 5 % rejects in at most 5 % of the runs
// (the exact test keeps its level; with equal sizes its discreteness makes it a little lower).
TEST(PowerCurve, IdenticalScenariosAreToldApartAtTheLevel)
{
    const AgePool pool{evenAges(), "5"};
    const PowerCurve curve = curveOf(requestFor(pool, pool, 2000), 2);
    ASSERT_EQ(curve.sizes, (std::vector<int>{20, 40, 60, 80, 100, 120}));
    ASSERT_EQ(curve.power.size(), 6u);
    for (std::size_t index = 0; index < curve.power.size(); ++index) {
        EXPECT_GT(curve.power[index], 0.01) << curve.sizes[index] << " grains";
        EXPECT_LT(curve.power[index], 0.05 + 3 * 0.0049) << curve.sizes[index] << " grains";
    }
}

// Without an error the draws repeat ages: ties make the test conservative, never liberal.
TEST(PowerCurve, TiedDrawsKeepTheTestConservative)
{
    const AgePool pool{evenAges(), std::nullopt};
    for (const double power : curveOf(requestFor(pool, pool)).power)
        EXPECT_LT(power, 0.05 + 3 * 0.0069);
}

// Ages moved by 15 Ma: the distribution functions differ by at most 0.15. The critical distance at
// 5 % is 0.40 for 20 grains a side and about 0.175 for 120, so the test rarely finds the shift
// with 20 grains and mostly does with 120.
TEST(PowerCurve, PowerGrowsWithTheNumberOfGrains)
{
    const PowerCurve curve = curveOf(requestFor(AgePool{evenAges(), "5"}, AgePool{evenAges(15), "5"}));
    for (std::size_t index = 1; index < curve.power.size(); ++index)
        EXPECT_GT(curve.power[index], curve.power[index - 1] - 0.02) << curve.sizes[index] << " grains";
    EXPECT_LT(curve.power.front(), 0.3);
    EXPECT_GT(curve.power.back(), 0.65);
}

// Run k of size s draws its first sample, then its second, from stream s × runs + k.
TEST(PowerCurve, FollowsItsDrawingProtocol)
{
    PowerRequest request = requestFor(AgePool{evenAges(), "10"}, AgePool{{120, 150, 151, 170}, std::nullopt}, 200);
    request.sizes = {6, 15, 60};
    request.level = 0.2;
    const PowerCurve curve = curveOf(request, 2);
    for (std::size_t s = 0; s < request.sizes.size(); ++s) {
        const int size = request.sizes[s];
        int rejected = 0;
        for (int k = 0; k < request.runs; ++k) {
            UniformGenerator generator(UniformGenerator::streamSeed(request.seed, s * request.runs + k));
            double RndU = 0;
            std::vector<double> first;
            std::vector<double> second;
            for (int i = 0; i < size; ++i) {
                const double age = request.first.ages[static_cast<std::size_t>(generator.next() * 100)];
                first.push_back(age * randomErrorFactor("10", generator, RndU));
            }
            for (int i = 0; i < size; ++i)
                second.push_back(request.second.ages[static_cast<std::size_t>(generator.next() * 4)]);
            const auto tests = compareSamples(first, second);
            rejected += tests->ks.p <= request.level;
        }
        EXPECT_EQ(curve.power[s], static_cast<double>(rejected) / request.runs) << size << " grains";
    }
}

TEST(PowerCurve, SameOnOneAndTwoThreads)
{
    const PowerRequest request = requestFor(AgePool{evenAges(), "5"}, AgePool{evenAges(8), std::nullopt}, 300);
    EXPECT_EQ(curveOf(request, 1).power, curveOf(request, 2).power);
}

TEST(PowerCurve, NothingToDrawGivesNothing)
{
    const AgePool pool{evenAges(), std::nullopt};
    EXPECT_FALSE(computePowerCurve(requestFor(pool, AgePool{})).has_value());
    EXPECT_FALSE(computePowerCurve(requestFor(AgePool{}, pool)).has_value());
    EXPECT_FALSE(computePowerCurve(requestFor(pool, pool, 0)).has_value());
    PowerRequest request = requestFor(pool, pool);
    request.sizes = {20, 0};
    EXPECT_FALSE(computePowerCurve(request).has_value());
}

TEST(PowerCurve, CancelledGivesNothing)
{
    std::atomic<bool> cancel{true};
    MonteCarloControl control;
    control.cancel = &cancel;
    const AgePool pool{evenAges(), std::nullopt};
    EXPECT_FALSE(computePowerCurve(requestFor(pool, pool), control).has_value());
}

}  // namespace
}  // namespace kelvara
