// The minimum age model against a likelihood integrated numerically in the test (not the closed
// form the fit uses), against simulated samples with a known youngest group, and the nesting of
// the 3-parameter model in the 4-parameter one.
#include "analysis/minimum_age.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "../data/track_count_samples.h"
#include "matrix_inverse.h"
#include "simulated_counts.h"

namespace kelvara {
namespace {

using namespace track_count_samples;
using simulated_counts::simulateGrains;

double normalDensity(double x, double mean, double variance)
{
    return std::exp(-(x - mean) * (x - mean) / (2 * variance)) / std::sqrt(2 * std::numbers::pi * variance);
}

// ℓ with the truncated normal's convolution with each grain's error integrated by Simpson's rule.
double integratedLogLikelihood(const std::vector<TrackCounts>& grains, double gamma, double sigma, double p, double mu)
{
    const double truncation = 0.5 * std::erfc((gamma - mu) / (sigma * std::numbers::sqrt2));
    const double top = std::max(gamma, mu) + 12 * sigma;
    const int intervals = 2000;
    const double width = (top - gamma) / intervals;
    double sum = 0;
    for (const TrackCounts& grain : grains) {
        if (grain.ns + grain.ni < 1)
            continue;
        const double z = std::log((grain.ns + 0.5) / (grain.ni + 0.5));
        const double s2 = 1 / (grain.ns + 0.5) + 1 / (grain.ni + 0.5);
        double integral = 0;
        for (int step = 0; step <= intervals; ++step) {
            const double x = gamma + step * width;
            const double weight = step == 0 || step == intervals ? 1 : (step % 2 ? 4 : 2);
            integral += weight * normalDensity(x, mu, sigma * sigma) * normalDensity(z, x, s2);
        }
        integral *= width / 3 / truncation;
        sum += std::log(p * normalDensity(z, gamma, s2) + (1 - p) * integral);
    }
    return sum;
}

struct Scenario {
    const char* name;
    MinimumAgeModel model;
    // True values: γ and μ as log ratios, σ, p.
    double gamma;
    double mu;
    double sigma;
    double proportion;
};

void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

// A sample of the model: γ with probability p, else N(μ, σ²) redrawn until at least γ.
std::vector<TrackCounts> simulateScenario(const Scenario& s, unsigned seed, int grains)
{
    std::mt19937 generator(seed);
    return simulateGrains(generator, grains, [&](std::mt19937& g) {
        if (std::bernoulli_distribution(s.proportion)(g))
            return s.gamma;
        std::normal_distribution<double> older(s.mu, s.sigma);
        double x = older(g);
        while (x < s.gamma)
            x = older(g);
        return x;
    });
}

const std::vector<Scenario> kScenarios{
    {"three_parameters", MinimumAgeModel::ThreeParameters, std::log(0.2), std::log(0.2), 0.6, 0.3},
    {"four_parameters", MinimumAgeModel::FourParameters, std::log(0.2), std::log(0.2) + 1, 0.5, 0.3},
};

class MinimumAgeScenarios : public testing::TestWithParam<Scenario> {};

// The fit's ℓ is the integrated likelihood at its values, and no step of any value raises it.
TEST_P(MinimumAgeScenarios, IsAMaximumOfTheIntegratedLikelihood)
{
    const Scenario& s = GetParam();
    const auto grains = simulateScenario(s, 5, 60);
    const auto fit = fitMinimumAgeModel(grains, s.model);
    ASSERT_TRUE(fit) << fit.error().reason;
    const MinimumAgeFit& f = fit.value();
    const double at = integratedLogLikelihood(grains, f.gamma, f.sigma, f.proportion, f.mu);
    EXPECT_NEAR(f.logLikelihood, at, 1e-6);
    const bool freeMu = s.model == MinimumAgeModel::FourParameters;
    for (const double step : {-0.01, 0.01}) {
        EXPECT_LE(integratedLogLikelihood(grains, f.gamma + step, f.sigma, f.proportion, freeMu ? f.mu : f.gamma + step),
                  at + 1e-7);
        EXPECT_LE(integratedLogLikelihood(grains, f.gamma, f.sigma * std::exp(step), f.proportion, f.mu), at + 1e-7);
        EXPECT_LE(integratedLogLikelihood(grains, f.gamma, f.sigma, f.proportion + step / 2, f.mu), at + 1e-7);
        if (freeMu) {
            EXPECT_LE(integratedLogLikelihood(grains, f.gamma, f.sigma, f.proportion, f.mu + step), at + 1e-7);
        }
    }
    EXPECT_NEAR(f.bic, -2 * f.logLikelihood + (freeMu ? 4 : 3) * std::log(60.0), 1e-9);
    if (!freeMu) {
        EXPECT_EQ(f.mu, f.gamma);
    }
}

// The errors of γ and p against the inverse of a numerical Hessian of the integrated likelihood
// in (γ, ln σ, logit p[, μ]).
TEST_P(MinimumAgeScenarios, ErrorsAreThoseOfTheIntegratedLikelihoodsCurvature)
{
    const Scenario& s = GetParam();
    const auto grains = simulateScenario(s, 8, 80);
    const auto fit = fitMinimumAgeModel(grains, s.model);
    ASSERT_TRUE(fit) << fit.error().reason;
    const MinimumAgeFit& f = fit.value();
    ASSERT_TRUE(f.gammaSE && f.proportionSE);
    const bool freeMu = s.model == MinimumAgeModel::FourParameters;
    std::vector<double> at{f.gamma, std::log(f.sigma), std::log(f.proportion / (1 - f.proportion))};
    if (freeMu)
        at.push_back(f.mu);
    const auto ell = [&](const std::vector<double>& x) {
        return integratedLogLikelihood(grains, x[0], std::exp(x[1]), 1 / (1 + std::exp(-x[2])), freeMu ? x[3] : x[0]);
    };
    const auto covariance = matrix_inverse::inverse(matrix_inverse::negativeHessian(ell, at, 1e-3));
    EXPECT_NEAR(*f.gammaSE, std::sqrt(covariance[0][0]), 1e-3 * *f.gammaSE);
    EXPECT_NEAR(*f.proportionSE, f.proportion * (1 - f.proportion) * std::sqrt(covariance[2][2]),
                1e-3 * *f.proportionSE);
}

// Over simulated samples of 150 grains ±1.96 reported errors hold the youngest group's log ratio
// in most samples. The estimate of a group at the lower edge of the others runs a little high in
// samples of this size (by about 0.05 here, some 0.6 of its error), so the mean is held to 0.1.
TEST_P(MinimumAgeScenarios, RecoversTheYoungestGroup)
{
    const Scenario& s = GetParam();
    const int samples = 20;
    int covered = 0;
    double meanGamma = 0;
    double meanProportion = 0;
    for (int seed = 1; seed <= samples; ++seed) {
        const auto fit = fitMinimumAgeModel(simulateScenario(s, static_cast<unsigned>(100 + seed), 150), s.model);
        ASSERT_TRUE(fit) << fit.error().reason;
        ASSERT_TRUE(fit.value().gammaSE);
        covered += std::fabs(fit.value().gamma - s.gamma) <= 1.96 * *fit.value().gammaSE;
        meanGamma += fit.value().gamma / samples;
        meanProportion += fit.value().proportion / samples;
    }
    EXPECT_GE(covered, 16);
    EXPECT_NEAR(meanGamma, s.gamma, 0.1);
    EXPECT_NEAR(meanProportion, s.proportion, 0.05);
}

// The fit on log estimates and their errors, given the counts' own z and s, is the fit of the counts.
TEST_P(MinimumAgeScenarios, LogEstimatesOfTheCountsGiveTheCountsFit)
{
    const Scenario& s = GetParam();
    const auto grains = simulateScenario(s, 12, 60);
    std::vector<double> z;
    std::vector<double> se;
    for (const TrackCounts& grain : grains) {
        z.push_back(std::log((grain.ns + 0.5) / (grain.ni + 0.5)));
        se.push_back(std::sqrt(1 / (grain.ns + 0.5) + 1 / (grain.ni + 0.5)));
    }
    const auto ofCounts = fitMinimumAgeModel(grains, s.model);
    const auto ofLogs = fitMinimumAgeModel(z, se, s.model);
    ASSERT_TRUE(ofCounts && ofLogs);
    EXPECT_NEAR(ofLogs.value().gamma, ofCounts.value().gamma, 1e-9);
    EXPECT_NEAR(ofLogs.value().sigma, ofCounts.value().sigma, 1e-9);
    EXPECT_NEAR(ofLogs.value().proportion, ofCounts.value().proportion, 1e-9);
    EXPECT_NEAR(ofLogs.value().mu, ofCounts.value().mu, 1e-9);
    EXPECT_NEAR(ofLogs.value().logLikelihood, ofCounts.value().logLikelihood, 1e-9);
    EXPECT_EQ(ofLogs.value().grains, ofCounts.value().grains);
}

INSTANTIATE_TEST_SUITE_P(Models, MinimumAgeScenarios, testing::ValuesIn(kScenarios));

// Ages with 10 % errors, a third of them from a youngest group at 20 Ma and the others above it:
// the minimum age is e^γ in Ma with the error e^γ SE(γ), and holds 20 Ma within its errors.
TEST(MinimumAge, LogAgesGiveTheMinimumAgeDirectly)
{
    std::mt19937 generator(21);
    std::bernoulli_distribution young(0.3);
    std::normal_distribution<double> older(std::log(20.0) + 0.8, 0.5);
    std::normal_distribution<double> noise(0, 0.1);
    std::vector<double> z;
    std::vector<double> se;
    for (int grain = 0; grain < 150; ++grain) {
        double x = std::log(20.0);
        if (!young(generator))
            do
                x = older(generator);
            while (x < std::log(20.0));
        z.push_back(x + noise(generator));
        se.push_back(0.1);
    }
    for (const MinimumAgeModel model : {MinimumAgeModel::ThreeParameters, MinimumAgeModel::FourParameters}) {
        const auto fit = fitMinimumAgeModel(z, se, model);
        ASSERT_TRUE(fit) << fit.error().reason;
        const MinimumAge age = minimumAgeOfLogAges(fit.value());
        ASSERT_TRUE(fit.value().gammaSE && age.peak.ageSE);
        EXPECT_NEAR(age.peak.age, std::exp(fit.value().gamma), 1e-12 * age.peak.age);
        EXPECT_NEAR(*age.peak.ageSE, age.peak.age * *fit.value().gammaSE, 1e-12 * age.peak.age);
        EXPECT_NEAR(age.peak.age, 20, 3 * *age.peak.ageSE);
        EXPECT_EQ(age.peak.proportion, fit.value().proportion);
        EXPECT_EQ(age.sigma, fit.value().sigma);
        EXPECT_EQ(age.muAge.has_value(), model == MinimumAgeModel::FourParameters);
        if (age.muAge) {
            EXPECT_NEAR(*age.muAge, std::exp(fit.value().mu), 1e-12 * *age.muAge);
        }
    }
}

// The 4-parameter model holds the 3-parameter one (μ = γ), so its maximum is at least as high;
// its peak adds the age of e^μ.
TEST(MinimumAge, FourParametersNestThreeAndGiveAges)
{
    const auto grains = simulateScenario(kScenarios[1], 9, 100);
    const auto three = fitMinimumAgeModel(grains, MinimumAgeModel::ThreeParameters);
    const auto four = fitMinimumAgeModel(grains, MinimumAgeModel::FourParameters);
    ASSERT_TRUE(three && four);
    EXPECT_GE(four.value().logLikelihood, three.value().logLikelihood - 1e-6);

    const AgeEquation equation(sampleOf({}), laboratory(), AgeConstants{});
    for (const MinimumAgeFit* fit : {&three.value(), &four.value()}) {
        const auto age = minimumAge(*fit, equation, kLambdaD);
        ASSERT_TRUE(age) << age.error().reason;
        EXPECT_NEAR(age.value().peak.age, zetaAge(std::exp(fit->gamma)), 1e-9 * age.value().peak.age);
        const double step = 1e-5;
        const double slope = (zetaAge(std::exp(fit->gamma + step)) - zetaAge(std::exp(fit->gamma - step))) / (2 * step);
        ASSERT_TRUE(age.value().peak.ageSE);
        EXPECT_NEAR(*age.value().peak.ageSE, slope * *fit->gammaSE, 1e-6 * *age.value().peak.ageSE);
        EXPECT_EQ(age.value().peak.proportion, fit->proportion);
        EXPECT_EQ(age.value().sigma, fit->sigma);
        EXPECT_EQ(age.value().muAge.has_value(), fit->model == MinimumAgeModel::FourParameters);
        if (age.value().muAge) {
            EXPECT_NEAR(*age.value().muAge, zetaAge(std::exp(fit->mu)), 1e-9 * *age.value().muAge);
        }
    }
}

TEST(MinimumAge, RefusesTooFewGrains)
{
    const std::vector<TrackCounts> three{{5, 10}, {0, 0}, {8, 9}, {1e-7, 0}, {20, 12}};
    const auto fit = fitMinimumAgeModel(three, MinimumAgeModel::ThreeParameters);
    ASSERT_FALSE(fit);
    EXPECT_EQ(fit.error().reason, "the minimum age model of 3 parameters needs at least 4 grains with tracks, not 3");
    const auto none = fitMinimumAgeModel(std::vector<TrackCounts>{{0, 0}}, MinimumAgeModel::FourParameters);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().reason, "the minimum age model of 4 parameters needs at least 5 grains with tracks, not 0");
    const std::vector<double> z{1, 2, 3};
    const auto logs = fitMinimumAgeModel(z, z, MinimumAgeModel::ThreeParameters);
    ASSERT_FALSE(logs);
    EXPECT_EQ(logs.error().reason, "the minimum age model of 3 parameters needs at least 4 grains, not 3");
}

}  // namespace
}  // namespace kelvara
