// Normal mixtures of log ages against references that share none of the fit's code: the
// weighted mean of the log ages in closed form, a coordinate search of the likelihood, a numerical
// Hessian, and simulated samples of known components.
#include "analysis/log_age_mixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "golden_section.h"
#include "matrix_inverse.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace log_age_mixture_test {

using golden_section::goldenMaximum;

LogAges logAges(const std::vector<double>& ages, const std::vector<double>& errors)
{
    auto result = logAgesOf({ages, errors});
    EXPECT_TRUE(result) << result.error().reason;
    // On a refusal the EXPECT above records the reason and an empty LogAges is returned, so the
    // caller's own assertions fail instead of the test stopping here.
    return result ? result.value() : LogAges{};
}

// ℓ written out from its definition on the ages and their errors.
double mixtureLogLikelihood(const LogAges& data, const std::vector<double>& mu, const std::vector<double>& proportion)
{
    // ℓ = Σᵢ log Σⱼ pⱼ·N(zᵢ; μⱼ, seᵢ): each grain's log age is spread by its own error, and the
    // proportions weight the component densities before the log is taken.
    double sum = 0;
    for (std::size_t i = 0; i < data.z.size(); ++i) {
        double density = 0;
        for (std::size_t j = 0; j < mu.size(); ++j) {
            const double d = (data.z[i] - mu[j]) / data.se[i];
            density += proportion[j] * std::exp(-0.5 * d * d) / (data.se[i] * std::sqrt(2 * std::numbers::pi));
        }
        sum += std::log(density);
    }
    return sum;
}

struct AgeSet {
    const char* name;
    std::vector<double> ages;
    std::vector<double> errors;
};

void PrintTo(const AgeSet& c, std::ostream* os)
{
    *os << c.name;
}

class LogAgeOneComponent : public testing::TestWithParam<AgeSet> {};

// One component is the weighted mean of the log ages Σ(z/s²)/Σ(1/s²) with the error 1/√Σ(1/s²).
TEST_P(LogAgeOneComponent, IsTheWeightedMeanOfTheLogAges)
{
    // Test cases read ages and errors from the parameter; the fit reads only the converted log
    // ages.
    const LogAges data = logAges(GetParam().ages, GetParam().errors);
    double weightedSum = 0;
    double weights = 0;
    for (std::size_t i = 0; i < GetParam().ages.size(); ++i) {
        // The relative error s = error/age stands in as the log-age error; for one_age, 3/42 gives
        // s ≈ 0.0714 and weight 1/s² ≈ 196.
        const double s = GetParam().errors[i] / GetParam().ages[i];
        weightedSum += std::log(GetParam().ages[i]) / (s * s);
        weights += 1 / (s * s);
    }
    const double mean = weightedSum / weights;
    const double meanSE = 1 / std::sqrt(weights);

    const auto fit = fitLogAgeMixture(data, 1);
    ASSERT_TRUE(fit) << fit.error().reason;
    ASSERT_EQ(fit.value().peaks.size(), 1u);
    const AgePeak& peak = fit.value().peaks[0];
    // For one_age the mean is log 42, so the peak must be 42 Ma, and its SE exp(mean)·s = 42·3/42
    // = 3 Ma.
    EXPECT_NEAR(peak.age, std::exp(mean), 1e-12 * peak.age);
    ASSERT_TRUE(peak.ageSE);
    EXPECT_NEAR(*peak.ageSE, std::exp(mean) * meanSE, 1e-9 * *peak.ageSE);
    // With one component the proportion is fixed, not fitted, so it is exactly 1 with no error.
    EXPECT_EQ(peak.proportion, 1);
    EXPECT_EQ(peak.proportionSE, 0);
    const double n = static_cast<double>(GetParam().ages.size());
    const double logLikelihood = mixtureLogLikelihood(data, {mean}, {1});
    EXPECT_NEAR(fit.value().logLikelihood, logLikelihood, 1e-9 * std::fabs(logLikelihood));
    // One free parameter (μ) gives BIC = −2ℓ + 1·ln n.
    EXPECT_NEAR(fit.value().bic, -2 * logLikelihood + std::log(n), 1e-8);
    EXPECT_EQ(fit.value().grains, static_cast<int>(n));
}

INSTANTIATE_TEST_SUITE_P(Samples, LogAgeOneComponent,
    testing::Values(AgeSet{"one_age", {42.0}, {3.0}},
        AgeSet{"equal_errors", {20.1, 25.7, 24.6, 31.0}, {2.0, 2.0, 2.0, 2.0}},
        AgeSet{"mixed_errors", {12.5, 48.0, 51.2, 130.0, 95.5, 60.1}, {0.8, 9.0, 4.1, 30.0, 6.5, 12.0}},
        AgeSet{"tight_and_loose", {1.2, 1.5, 300.0}, {0.01, 0.9, 150.0}}));

// n ages from groups at ages[j] with probability proportions[j], each with a relative error drawn
// from 5 to 25 % and its log age scattered by that error.
AgesWithErrors simulateAges(std::mt19937& generator, int n, const std::vector<double>& ages,
                            const std::vector<double>& proportions)
{
    // The weights need not sum to 1; discrete_distribution normalises them.
    std::discrete_distribution<std::size_t> pick(proportions.begin(), proportions.end());
    std::uniform_real_distribution<double> relativeError(0.05, 0.25);
    std::normal_distribution<double> noise;
    AgesWithErrors sample;
    for (int grain = 0; grain < n; ++grain) {
        const double s = relativeError(generator);
        // Scattering log age by s·N(0,1) makes s both the drawn relative error and the log-age
        // error, matching the error pushed below.
        const double age = ages[pick(generator)] * std::exp(s * noise(generator));
        sample.ages.push_back(age);
        sample.errors.push_back(s * age);
    }
    return sample;
}

LogAges twoGroupSample(unsigned seed, int n)
{
    std::mt19937 generator(seed);
    // 40 % of grains near 30 Ma and 60 % near 90 Ma, so the young group is the first peak in the
    // checks that follow.
    const AgesWithErrors sample = simulateAges(generator, n, {30, 90}, {0.4, 0.6});
    return logAges(sample.ages, sample.errors);
}

struct TwoComponents {
    double mu1;
    double mu2;
    double p1;
};

// The maximum of the two-component likelihood by cycling golden-section searches over μ1, μ2
// and p1, each within a window around its current value.
TwoComponents coordinateSearch(const LogAges& data, TwoComponents x)
{
    // ell evaluates the written-out likelihood, not the fit's, so agreement below tests the fit
    // against an independent maximiser.
    const auto ell = [&](const TwoComponents& at) { return mixtureLogLikelihood(data, {at.mu1, at.mu2}, {at.p1, 1 - at.p1}); };
    // 60 cycles of three one-dimensional searches, each running goldenMaximum's 80 steps within
    // its window.
    for (int cycle = 0; cycle < 60; ++cycle)
        for (double TwoComponents::*coordinate : {&TwoComponents::mu1, &TwoComponents::mu2, &TwoComponents::p1}) {
            const double now = x.*coordinate;
            // The proportion needs its own window because it must stay inside (0, 1).
            const bool proportion = coordinate == &TwoComponents::p1;
            x.*coordinate = goldenMaximum(
                [&](double value) {
                    TwoComponents at = x;
                    at.*coordinate = value;
                    return ell(at);
                },
                proportion ? std::max(now - 0.1, 1e-6) : now - 0.2, proportion ? std::min(now + 0.1, 1 - 1e-6) : now + 0.2);
        }
    return x;
}

struct SearchCase {
    const char* name;
    unsigned seed;
    int ages;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogAgeTwoComponentSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(LogAgeTwoComponentSearch, MatchesACoordinateSearchOfTheLikelihood)
{
    const LogAges data = twoGroupSample(GetParam().seed, GetParam().ages);
    const auto fit = fitLogAgeMixture(data, 2);
    ASSERT_TRUE(fit) << fit.error().reason;
    const auto& peaks = fit.value().peaks;
    ASSERT_EQ(peaks.size(), 2u);
    // Starting at 20 and 100 Ma keeps μ1 the younger mean, which the comparisons below pair with
    // peaks[0].
    const TwoComponents direct = coordinateSearch(data, {std::log(20.0), std::log(100.0), 0.5});
    const double directMaximum = mixtureLogLikelihood(data, {direct.mu1, direct.mu2}, {direct.p1, 1 - direct.p1});
    // The fit may exceed the coordinate search but not fall short of it by more than 1e-9, and
    // must lie within 1e-6 of it.
    EXPECT_GE(fit.value().logLikelihood, directMaximum - 1e-9);
    EXPECT_NEAR(fit.value().logLikelihood, directMaximum, 1e-6);
    // The reported ℓ must equal the written-out likelihood at the reported peaks and proportions.
    EXPECT_NEAR(fit.value().logLikelihood,
                mixtureLogLikelihood(data, {std::log(peaks[0].age), std::log(peaks[1].age)},
                                     {peaks[0].proportion, peaks[1].proportion}),
                1e-9);
    EXPECT_NEAR(std::log(peaks[0].age), direct.mu1, 1e-4);
    EXPECT_NEAR(std::log(peaks[1].age), direct.mu2, 1e-4);
    EXPECT_NEAR(peaks[0].proportion, direct.p1, 1e-4);
    // The two proportions must account for every grain.
    EXPECT_NEAR(peaks[0].proportion + peaks[1].proportion, 1, 1e-12);
    // Two components carry three free parameters, μ1, μ2 and p1, hence 3·ln n.
    EXPECT_NEAR(fit.value().bic, -2 * fit.value().logLikelihood + 3 * std::log(static_cast<double>(GetParam().ages)), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Samples, LogAgeTwoComponentSearch,
    testing::Values(SearchCase{"forty_ages", 7, 40}, SearchCase{"eighty_ages", 8, 80}, SearchCase{"two_hundred_ages", 9, 200}));

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

// The errors against the inverse of a numerical Hessian of ℓ in (μ1, μ2, logit p1), through the
// delta method to ages and proportions.
TEST(LogAgeMixture, ErrorsAreThoseOfTheNumericalInformationMatrix)
{
    const LogAges data = twoGroupSample(11, 80);
    const auto fit = fitLogAgeMixture(data, 2);
    ASSERT_TRUE(fit) << fit.error().reason;
    const auto& peaks = fit.value().peaks;
    const std::vector<double> at{std::log(peaks[0].age), std::log(peaks[1].age),
                                 std::log(peaks[0].proportion / peaks[1].proportion)};
    const auto ell = [&](const std::vector<double>& x) {
        return mixtureLogLikelihood(data, {x[0], x[1]}, {logistic(x[2]), 1 - logistic(x[2])});
    };
    // Central differences of step 1e-3 in each of the three coordinates; inverting the observed
    // information gives the covariance.
    const auto covariance = matrix_inverse::inverse(matrix_inverse::negativeHessian(ell, at, 1e-3));
    ASSERT_TRUE(peaks[0].ageSE && peaks[1].ageSE && peaks[0].proportionSE);
    // Delta method: age = e^μ, so d age/dμ = age and SE(age) = age·√var(μ).
    EXPECT_NEAR(*peaks[0].ageSE, peaks[0].age * std::sqrt(covariance[0][0]), 1e-4 * *peaks[0].ageSE);
    EXPECT_NEAR(*peaks[1].ageSE, peaks[1].age * std::sqrt(covariance[1][1]), 1e-4 * *peaks[1].ageSE);
    const double p = peaks[0].proportion;
    // dp/dx of the logistic is p(1 − p), which scales √var(logit p1) to the proportion's SE.
    EXPECT_NEAR(*peaks[0].proportionSE, p * (1 - p) * std::sqrt(covariance[2][2]), 1e-4 * *peaks[0].proportionSE);
    // p2 = 1 − p1, so both proportions share one error.
    EXPECT_NEAR(*peaks[1].proportionSE, *peaks[0].proportionSE, 1e-12);
}

// Groups at 30 and 90 Ma in simulated samples of 100 ages: the intervals of ±1.96 reported errors
// hold the true ages and proportions about 95 % of the time.
TEST(LogAgeMixture, ErrorsCoverTheTrueAgesAndProportions)
{
    const std::vector<double> trueAges{30, 90};
    int ageChecks = 0;
    int agesCovered = 0;
    int proportionsCovered = 0;
    const int seeds = 100;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Seeds 1001 to 1100 draw 100 independent samples, each fitted with two components.
        const auto fit = fitLogAgeMixture(twoGroupSample(static_cast<unsigned>(1000 + seed), 100), 2);
        ASSERT_TRUE(fit) << fit.error().reason;
        for (std::size_t j = 0; j < 2; ++j) {
            const AgePeak& peak = fit.value().peaks[j];
            ASSERT_TRUE(peak.ageSE && peak.proportionSE);
            ++ageChecks;
            // A hit when the true age lies within ±1.96 reported SE, the nominal 95 % interval.
            agesCovered += std::fabs(peak.age - trueAges[j]) <= 1.96 * *peak.ageSE;
        }
        const AgePeak& young = fit.value().peaks[0];
        // Only the young group's proportion is checked, since the old one's is its complement with
        // the same SE.
        proportionsCovered += std::fabs(young.proportion - 0.4) <= 1.96 * *young.proportionSE;
    }
    // 200 age checks must land from 170 to 198 hits; the upper bound catches errors inflated too
    // far.
    EXPECT_GE(agesCovered, 0.85 * ageChecks);
    EXPECT_LE(agesCovered, 0.99 * ageChecks);
    EXPECT_GE(proportionsCovered, 0.85 * seeds);
    EXPECT_LE(proportionsCovered, 0.99 * seeds);
}

struct ChoiceCase {
    const char* name;
    std::vector<double> ages;
    std::vector<double> proportions;
    int grains;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogAgeBicChoice : public testing::TestWithParam<ChoiceCase> {};

// Groups whose ages differ by a factor of 3: BIC picks their number in (nearly) every sample, and
// the fits of every k are listed with ℓ that never falls as k grows.
TEST_P(LogAgeBicChoice, FindsTheNumberOfWellSeparatedGroups)
{
    const ChoiceCase& c = GetParam();
    int right = 0;
    const int samples = 10;
    for (int seed = 1; seed <= samples; ++seed) {
        std::mt19937 generator(static_cast<unsigned>(seed));
        const AgesWithErrors sample = simulateAges(generator, c.grains, c.ages, c.proportions);
        const auto choice = chooseLogAgeMixture(logAges(sample.ages, sample.errors));
        ASSERT_TRUE(choice) << choice.error().reason;
        const auto& fits = choice.value().fits;
        // Each sample has at least as many grains as kMostMixtureComponents, so one fit is listed
        // per component count from 1 up.
        ASSERT_EQ(fits.size(), static_cast<std::size_t>(kMostMixtureComponents));
        for (std::size_t k = 0; k < fits.size(); ++k) {
            EXPECT_EQ(fits[k].peaks.size(), k + 1);
            // The best fit is the one with the lowest BIC, so no listed fit may go below it.
            EXPECT_GE(fits[k].bic, choice.value().best().bic);
            // k is zero-based: k + 1 means plus k free proportions give 2k + 1 parameters; for k =
            // 1 that is 3.
            EXPECT_NEAR(fits[k].bic, -2 * fits[k].logLikelihood + static_cast<double>(2 * k + 1) * std::log(c.grains), 1e-9);
            if (k > 0) {
                // Each larger mixture contains the smaller one, so its maximum ℓ cannot drop, up
                // to the optimiser's tolerance of 1e-6.
                EXPECT_GE(fits[k].logLikelihood, fits[k - 1].logLikelihood - 1e-6);
            }
        }
        // A right choice is a best fit with as many peaks as simulated groups.
        right += choice.value().best().peaks.size() == c.ages.size();
    }
    // One wrong choice in ten samples is allowed.
    EXPECT_GE(right, samples - 1);
}

INSTANTIATE_TEST_SUITE_P(Samples, LogAgeBicChoice,
    testing::Values(ChoiceCase{"one_group", {50}, {1}, 100}, ChoiceCase{"two_groups", {30, 90}, {0.5, 0.5}, 100},
        ChoiceCase{"three_groups", {10, 30, 90}, {0.3, 0.4, 0.3}, 150}));

struct BadInput {
    const char* name;
    std::vector<double> ages;
    std::vector<double> errors;
    int components;
    const char* reason;
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class LogAgeMixtureRefusals : public testing::TestWithParam<BadInput> {};

// What logAgesOf refuses is refused before any fit; then the number of components.
TEST_P(LogAgeMixtureRefusals, SayWhy)
{
    const BadInput& c = GetParam();
    const auto data = logAgesOf({c.ages, c.errors});
    // A logAgesOf refusal is wrapped as the mixture's result, so one check covers refusals from
    // both steps.
    const auto fit = data ? fitLogAgeMixture(data.value(), c.components) : Result<LogAgeMixture>(data.error());
    ASSERT_FALSE(fit);
    EXPECT_EQ(fit.error().reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LogAgeMixtureRefusals,
    testing::Values(BadInput{"no_ages", {}, {}, 1, "no grain has an age with an error"},
        BadInput{"zero_age", {10, 0}, {1, 1}, 1, "age 2 or its error is not a number above 0"},
        BadInput{"negative_error", {10, 20}, {-1, 1}, 1, "age 1 or its error is not a number above 0"},
        BadInput{"no_components", {10, 20}, {1, 1}, 0, "the number of components must be from 1 to 5, not 0"},
        BadInput{"six_components", {10, 20}, {1, 1}, 6, "the number of components must be from 1 to 5, not 6"},
        BadInput{"more_components_than_ages", {10, 20}, {1, 1}, 3, "3 components need at least as many ages, not 2"}));

TEST(LogAgeMixture, FewAgesLimitTheComponentsTried)
{
    // Three ages allow at most three components, since k components need at least k ages, so only
    // k = 1 to 3 are fitted.
    const auto choice = chooseLogAgeMixture(logAges({10, 30, 90}, {1, 3, 9}));
    ASSERT_TRUE(choice) << choice.error().reason;
    EXPECT_EQ(choice.value().fits.size(), 3u);
}

}  // namespace log_age_mixture_test
}  // namespace
}  // namespace kelvara
