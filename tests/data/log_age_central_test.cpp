/*
 * Checks centralAgeOfAges against an independent maximum-likelihood fit of the log ages. Each log
 * age is taken as normal with variance (error/age)² + σ². μ is solved in closed form for each σ,
 * and σ is found by golden-section search. The test compares the fitted dispersion and central age
 * on random samples, checks a sample with no excess spread, and checks inputs that have no usable
 * logarithm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "data/log_age_central.h"

namespace kelvara {
namespace {

// The log-likelihood of z_i ~ N(μ, s_i² + σ²), maximised over μ in closed form for each σ.
double profileLogLikelihood(const std::vector<double>& z, const std::vector<double>& s2, double sigma, double& mu)
{
    // For a fixed σ, each grain is weighted by 1/(s_i² + σ²), and μ is the weighted mean of z. The
    // mu found is passed back through the reference parameter.
    double weights = 0;
    double weighted = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        weights += 1 / (s2[i] + sigma * sigma);
        weighted += z[i] / (s2[i] + sigma * sigma);
    }
    mu = weighted / weights;
    double logLikelihood = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const double variance = s2[i] + sigma * sigma;
        logLikelihood -= 0.5 * (std::log(2 * std::numbers::pi * variance) + (z[i] - mu) * (z[i] - mu) / variance);
    }
    return logLikelihood;
}

// The maximum over σ by golden-section search on [0, 3].
double maximisingSigma(const std::vector<double>& z, const std::vector<double>& s2)
{
    double low = 0;
    double high = 3;
    // Each step keeps a fraction ≈ 0.618 of the interval, so after 200 steps it is far below the
    // 1e-6 tolerance. The method assumes one peak in [0, 3].
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double mu = 0;
    for (int step = 0; step < 200; ++step) {
        const double left = high - ratio * (high - low);
        const double right = low + ratio * (high - low);
        // The side with the higher likelihood is kept. Both calls overwrite mu, which is not used
        // here.
        if (profileLogLikelihood(z, s2, left, mu) < profileLogLikelihood(z, s2, right, mu))
            low = left;
        else
            high = right;
    }
    return (low + high) / 2;
}

TEST(CentralAgeOfAges, MaximisesTheLikelihoodOfTheLogAges)
{
    // A fixed seed makes the five samples the same on each run.
    std::mt19937 generator(3);
    std::normal_distribution<double> spread(0, 0.3);
    std::uniform_real_distribution<double> relative(0.05, 0.2);
    for (int sample = 0; sample < 5; ++sample) {
        std::vector<double> ages;
        std::vector<double> errors;
        std::vector<double> z;
        std::vector<double> s2;
        for (int grain = 0; grain < 40; ++grain) {
            const double s = relative(generator);
            // The true log spread is 0.3 around ln 50, plus noise of relative size s. s² is the
            // variance of the log age, because error/age = s.
            ages.push_back(50 * std::exp(spread(generator) + s * spread(generator) / 0.3));
            errors.push_back(s * ages.back());
            z.push_back(std::log(ages.back()));
            s2.push_back(s * s);
        }
        const auto central = centralAgeOfAges({ages, errors});
        ASSERT_TRUE(central);
        const double sigma = maximisingSigma(z, s2);
        double mu = 0;
        // Called only to obtain μ at the fitted σ.
        profileLogLikelihood(z, s2, sigma, mu);
        EXPECT_NEAR(central->disp, sigma, 1e-6) << "sample " << sample;
        EXPECT_NEAR(central->t, std::exp(mu), 1e-6 * std::exp(mu)) << "sample " << sample;
        EXPECT_TRUE(central->converged);
        ASSERT_TRUE(central->dispSE);
    }
}

TEST(CentralAgeOfAges, AgesWithinTheirErrorsHaveNoDispersion)
{
    // Equal relative errors of 10 % and ages spread far less: σ = 0, the weighted mean of the log
    // ages and the error t · s / √n.
    const std::vector<double> ages{99, 100, 101, 100.5};
    const std::vector<double> errors{9.9, 10, 10.1, 10.05};
    const auto central = centralAgeOfAges({ages, errors});
    ASSERT_TRUE(central);
    EXPECT_EQ(central->disp, 0);
    EXPECT_FALSE(central->dispSE);
    double logSum = 0;
    for (double age : ages)
        logSum += std::log(age);
    EXPECT_NEAR(central->t, std::exp(logSum / 4), 1e-9);
    // With four errors of 10 %, s = 0.1 for each, so se = t · 0.1 / √4 = 0.05 t. t is the
    // geometric mean, exp(logSum / 4).
    EXPECT_NEAR(central->se, central->t * 0.1 / 2, 1e-9);
}

TEST(CentralAgeOfAges, RefusesWhatHasNoLog)
{
    // The four refused inputs are no ages, an age of 0, an error of 0, and ages and errors of
    // different lengths.
    EXPECT_FALSE(centralAgeOfAges({{}, {}}));
    EXPECT_FALSE(centralAgeOfAges({{10, 0}, {1, 1}}));
    EXPECT_FALSE(centralAgeOfAges({{10, 20}, {1, 0}}));
    EXPECT_FALSE(centralAgeOfAges({{10, 20}, {1}}));
}

}  // namespace
}  // namespace kelvara
