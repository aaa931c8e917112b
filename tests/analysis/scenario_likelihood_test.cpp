// The likelihood of a sample under a scenario, against sums and integrals written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/scenario_likelihood.h"
#include "../data/track_count_samples.h"

namespace kelvara {
namespace {

using track_count_samples::laboratory;
using track_count_samples::sampleOf;

// Ten counted grains: two of interest and eight copies of a third, so that the sample may be fitted.
constexpr TrackCounts kCopied{30, 40};
constexpr double kCopies = 8;

std::vector<TrackCounts> grainsWith(TrackCounts first, TrackCounts second)
{
    std::vector<TrackCounts> grains{first, second};
    grains.insert(grains.end(), static_cast<std::size_t>(kCopies), kCopied);
    return grains;
}

CountData countData(const std::vector<TrackCounts>& grains)
{
    return std::get<CountData>(peakDataOf(sampleOf(grains), laboratory(), AgeConstants{}, "sample").value());
}

// 100 model ages from 40 to 140 Ma, bunched towards the young end.
std::vector<double> modelAges()
{
    std::vector<double> ages;
    for (int k = 0; k < 100; ++k)
        ages.push_back(40 + 100 * std::pow(k / 99.0, 1.7));
    return ages;
}

double binomial(const TrackCounts& grain, double beta)
{
    const double m = grain.ns + grain.ni;
    const double logTheta = -std::log1p(std::exp(-beta));
    const double logRest = -std::log1p(std::exp(beta));
    return std::exp(std::lgamma(m + 1) - std::lgamma(grain.ns + 1) - std::lgamma(grain.ni + 1) + grain.ns * logTheta
                    + grain.ni * logRest);
}

// (1/K) Σ_k ∫ Bin(Ns | m, θ(b)) φ((b - β_k) / σ) / σ db by the trapezoid rule on 2001 points over
// ±8σ, or the plain sum at σ = 0.
double directLikelihood(const TrackCounts& grain, const std::vector<double>& ages, const AgeEquation& equation,
                        double sigma)
{
    double total = 0;
    for (const double age : ages) {
        const double centre = std::log(*equation.ratio(age));
        if (sigma == 0) {
            total += binomial(grain, centre);
            continue;
        }
        constexpr int kPoints = 2000;
        const double h = 16 * sigma / kPoints;
        double integral = 0;
        for (int j = 0; j <= kPoints; ++j) {
            const double b = centre - 8 * sigma + j * h;
            const double z = (b - centre) / sigma;
            const double weight = (j == 0 || j == kPoints) ? 0.5 : 1;
            integral += weight * binomial(grain, b) * std::exp(-0.5 * z * z) / (sigma * std::sqrt(2 * std::numbers::pi));
        }
        total += integral * h;
    }
    return total / static_cast<double>(ages.size());
}

struct CountCase {
    TrackCounts first;
    TrackCounts second;
    double sigma;
};

class CountLikelihood : public testing::TestWithParam<CountCase> {};

// ℓ on the grid equals Σ ln L_i of the direct sums and integrals: the two grains of interest are
// compared through the difference they make against a sample where they are replaced.
TEST_P(CountLikelihood, MatchesDirectIntegration)
{
    const CountCase c = GetParam();
    const CountData data = countData(grainsWith(c.first, c.second));
    const auto likelihood = ScenarioLikelihood::make(PeakData{data});
    ASSERT_TRUE(likelihood) << likelihood.error().reason;
    const auto ages = modelAges();
    const auto lnL = [&](TrackCounts grain) { return std::log(directLikelihood(grain, ages, data.equation, c.sigma)); };
    const double direct = lnL(c.first) + lnL(c.second) + kCopies * lnL(kCopied);
    // The grid reads each grain's density by cubics through grid points at most a third of its
    // error apart: within 0.1 % per grain.
    const double tolerance = 1e-3 * static_cast<double>(data.grains.size());
    EXPECT_NEAR(likelihood.value().logLikelihood(ages, c.sigma), direct, tolerance);
}

INSTANTIATE_TEST_SUITE_P(GrainsAndDispersions, CountLikelihood,
    testing::Values(CountCase{{12, 30}, {60, 41}, 0}, CountCase{{12, 30}, {60, 41}, 0.1},
                    CountCase{{12, 30}, {60, 41}, 0.4}, CountCase{{1e-7, 9}, {150, 4}, 0.25},
                    CountCase{{520, 300}, {2, 1}, 0.05}, CountCase{{520, 300}, {9, 2}, 0}));

// A precise grain twelve standard errors from every model age is improbable, not impossible: its
// ln L (about -70) is read from the tails within a few per cent.
TEST(CountLikelihoodFarOut, AnOutlierKeepsAFiniteLikelihood)
{
    const CountData data = countData(grainsWith({300, 520}, {2, 1}));
    const auto likelihood = ScenarioLikelihood::make(PeakData{data});
    ASSERT_TRUE(likelihood);
    const auto ages = modelAges();
    for (const double sigma : {0.0, 0.05}) {
        const auto lnL = [&](TrackCounts grain) { return std::log(directLikelihood(grain, ages, data.equation, sigma)); };
        const double direct = lnL({300, 520}) + lnL({2, 1}) + kCopies * lnL(kCopied);
        const double onGrid = likelihood.value().logLikelihood(ages, sigma);
        ASSERT_TRUE(std::isfinite(onGrid)) << sigma;
        EXPECT_NEAR(onGrid, direct, 0.02 * std::fabs(direct)) << sigma;
    }
}

// For ages with errors the average of normal densities has a closed form per model age.
TEST(LogAgeLikelihood, IsTheAverageOfNormalDensities)
{
    LogAges sample;
    for (int i = 0; i < 12; ++i) {
        sample.z.push_back(std::log(45.0 + 9 * i));
        sample.se.push_back(0.04 + 0.01 * i);
    }
    const auto likelihood = ScenarioLikelihood::make(PeakData{sample});
    ASSERT_TRUE(likelihood);
    const auto ages = modelAges();
    for (const double sigma : {0.0, 0.08, 0.3}) {
        double direct = 0;
        for (std::size_t i = 0; i < sample.z.size(); ++i) {
            const double variance = sample.se[i] * sample.se[i] + sigma * sigma;
            double sum = 0;
            for (const double age : ages) {
                const double d = sample.z[i] - std::log(age);
                sum += std::exp(-0.5 * d * d / variance) / std::sqrt(2 * std::numbers::pi * variance);
            }
            direct += std::log(sum / 100);
        }
        EXPECT_NEAR(likelihood.value().logLikelihood(ages, sigma), direct, sigma == 0 ? 0.05 : 0.01) << sigma;
    }
}

// A model whose ages lie far from every grain makes the sample impossible, not a number.
TEST(ScenarioLikelihood, FarModelAgesGiveMinusInfinity)
{
    const auto likelihood = ScenarioLikelihood::make(PeakData{countData(grainsWith({12, 30}, {60, 41}))});
    ASSERT_TRUE(likelihood);
    const std::vector<double> far(100, 5000);
    EXPECT_EQ(likelihood.value().logLikelihood(far, 0), -std::numeric_limits<double>::infinity());
}

// What cannot be fitted is refused with the reason.
TEST(ScenarioLikelihood, RefusesWhatCannotBeFitted)
{
    struct Case {
        const char* name;
        PeakData data;
        std::string reason;
    };
    CountData uncalibrated = countData(grainsWith({12, 30}, {60, 41}));
    MeasuredData noGlass = sampleOf(grainsWith({12, 30}, {60, 41}));
    noGlass.GlassCode = 0;
    uncalibrated.equation = AgeEquation(noGlass, laboratory(), AgeConstants{});
    CountData nineGrains = countData(grainsWith({12, 30}, {60, 41}));
    nineGrains.grains.pop_back();
    nineGrains.grains.push_back({0, 0});
    CountData noInduced = countData(grainsWith({12, 0}, {60, 0}));
    for (TrackCounts& grain : noInduced.grains)
        grain.ni = 0;
    const std::vector<Case> cases{
        {"no calibration", uncalibrated, "the sample's glass code selects no calibration: its counts have no ages"},
        {"nine with tracks", nineGrains, "a fit needs at least 10 grains with tracks, the sample has 9"},
        {"no induced track", noInduced, "no grain has an induced track: the sample's ratio has no bound"},
        {"few ages", LogAges{{1, 2, 3}, {0.1, 0.1, 0.1}}, "a fit needs at least 10 ages with errors, the sample has 3"},
    };
    for (const Case& c : cases) {
        const auto result = ScenarioLikelihood::make(c.data);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().reason, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace kelvara
