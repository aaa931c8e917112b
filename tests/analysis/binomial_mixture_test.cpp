// Binomial mixtures of track counts against references that share none of the fit's code: the
// pooled share and its binomial error, a coordinate search of the likelihood, a numerical
// Hessian, and simulated samples of known components.
#include "analysis/binomial_mixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

#include "../data/track_count_samples.h"
#include "golden_section.h"
#include "matrix_inverse.h"
#include "simulated_counts.h"

namespace kelvara {
namespace {

using namespace track_count_samples;
using golden_section::goldenMaximum;
using simulated_counts::groups;
using simulated_counts::simulateGrains;

// ℓ of a mixture written out from its definition, binomial coefficients included.
double mixtureLogLikelihood(const std::vector<TrackCounts>& grains, const std::vector<double>& theta,
                            const std::vector<double>& proportion)
{
    // The fit's reported ℓ is compared directly to this sum, so the binomial coefficients must
    // stay in: dropping them would shift ℓ by a constant and break those comparisons even though
    // the maximising θ would not move.
    double sum = 0;
    for (const TrackCounts& grain : grains) {
        // A grain whose total is below one track adds nothing, so {0, 0} and {1e-7, 0} (total
        // 1e-7) are both skipped, just as the fit is expected to skip them.
        if (grain.ns + grain.ni < 1)
            continue;
        const double m = grain.ns + grain.ni;
        double density = 0;
        // The mixture density of one grain is Σ_j p_j · C(m, Ns) θ_j^Ns (1 − θ_j)^Ni, with the
        // coefficient taken through lgamma so that it is also defined for counts that are not
        // whole numbers.
        for (std::size_t j = 0; j < theta.size(); ++j)
            density += proportion[j]
                * std::exp(std::lgamma(m + 1) - std::lgamma(grain.ns + 1) - std::lgamma(grain.ni + 1)
                           + grain.ns * std::log(theta[j]) + grain.ni * std::log(1 - theta[j]));
        // A θ of exactly 0 or 1 would give a log of 0 here, so callers keep every θ strictly
        // inside (0, 1).
        sum += std::log(density);
    }
    return sum;
}

// Turns a log ratio β = ln(θ / (1 − θ)) back into the share θ, and a logit of p1 back into p1.
double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

class OneComponent : public testing::TestWithParam<Dataset> {};

// With one component the maximum is the pooled share, and the information Σm / (θ(1 - θ)) gives
// the error of the log ratio √(1/ΣNs + 1/ΣNi). Empty grains change nothing.
TEST_P(OneComponent, IsThePooledShareWithItsBinomialError)
{
    // A copy, so the two empty grains appended below leave the shared dataset untouched; the sums
    // are taken before the appends so the 1e-7 track is not counted in them.
    std::vector<TrackCounts> grains = GetParam().grains;
    const double sumNs = std::accumulate(grains.begin(), grains.end(), 0.0, [](double s, auto g) { return s + g.ns; });
    const double sumNi = std::accumulate(grains.begin(), grains.end(), 0.0, [](double s, auto g) { return s + g.ni; });
    // The fit's grain count must equal this value, which counts only the grains present before the
    // two empty ones were added.
    const std::size_t counted = grains.size();
    grains.push_back({0, 0});
    grains.push_back({1e-7, 0});

    const auto fit = fitBinomialMixture(grains, 1);
    ASSERT_TRUE(fit) << fit.error().reason;
    ASSERT_EQ(fit.value().components.size(), 1u);
    const MixtureComponent& component = fit.value().components[0];
    // For example, ΣNs = 30 and ΣNi = 70 give θ = 0.3, a log ratio of ln(30/70) ≈ −0.847 and an
    // error of √(1/30 + 1/70) ≈ 0.218.
    const double pooled = sumNs / (sumNs + sumNi);
    EXPECT_NEAR(component.theta, pooled, 1e-15);
    EXPECT_NEAR(component.logRatio, std::log(sumNs / sumNi), 1e-12);
    ASSERT_TRUE(component.logRatioSE);
    EXPECT_NEAR(*component.logRatioSE, std::sqrt(1 / sumNs + 1 / sumNi), 1e-12);
    // With one component the proportion is exactly 1 and its error exactly 0, so exact equality is
    // checked rather than a tolerance.
    EXPECT_EQ(component.proportion, 1);
    EXPECT_EQ(component.proportionSE, 0);
    EXPECT_EQ(fit.value().grains, static_cast<int>(counted));
    // Evaluated on the list that still holds the empty grains, which the reference skips, so it
    // also checks that the fit ignores them.
    const double logLikelihood = mixtureLogLikelihood(grains, {pooled}, {1});
    EXPECT_NEAR(fit.value().logLikelihood, logLikelihood, 1e-9 * std::fabs(logLikelihood));
    // BIC = −2ℓ + k ln n, here with one free parameter (θ) and n equal to the grains that have
    // tracks.
    EXPECT_NEAR(fit.value().bic, -2 * logLikelihood + std::log(static_cast<double>(counted)), 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Samples, OneComponent, testing::ValuesIn(realisticDatasets()));

// A point of the two-component likelihood; the second proportion is always 1 − p1.
struct TwoComponents {
    double theta1;
    double theta2;
    double p1;
};

// The maximum of the two-component likelihood by cycling golden-section searches over θ1, θ2
// and p1, each within a window around its current value.
TwoComponents coordinateSearch(const std::vector<TrackCounts>& grains, TwoComponents x)
{
    const auto ell = [&](const TwoComponents& at) {
        return mixtureLogLikelihood(grains, {at.theta1, at.theta2}, {at.p1, 1 - at.p1});
    };
    // A fixed 60 cycles with no convergence test; the tolerances below rely on this count being
    // enough.
    for (int cycle = 0; cycle < 60; ++cycle)
        for (double TwoComponents::*coordinate : {&TwoComponents::theta1, &TwoComponents::theta2, &TwoComponents::p1}) {
            const double now = x.*coordinate;
            // Each search starts from the current x, so it already sees the coordinates updated
            // earlier in the same cycle.
            x.*coordinate = goldenMaximum(
                [&](double value) {
                    TwoComponents at = x;
                    at.*coordinate = value;
                    return ell(at);
                },
                std::max(now - 0.1, 1e-6), std::min(now + 0.1, 1 - 1e-6));
        }
    return x;
}

// Grains from two groups with ratios 0.3 and 0.9 in proportions 0.4 and 0.6; a fixed seed makes
// each sample reproducible.
std::vector<TrackCounts> twoGroupSample(unsigned seed, int n)
{
    std::mt19937 generator(seed);
    return simulateGrains(generator, n, groups({std::log(0.3), std::log(0.9)}, {0.4, 0.6}));
}

TEST(BinomialMixture, TwoComponentsMatchACoordinateSearchOfTheLikelihood)
{
    const auto grains = twoGroupSample(7, 60);
    const auto fit = fitBinomialMixture(grains, 2);
    ASSERT_TRUE(fit) << fit.error().reason;
    const auto& c = fit.value().components;
    // Started with θ1 below θ2; the comparisons that follow assume that the fit's component 0 is
    // the one the search reaches from θ1.
    const TwoComponents direct = coordinateSearch(grains, {0.2, 0.5, 0.5});
    const double directMaximum = mixtureLogLikelihood(grains, {direct.theta1, direct.theta2}, {direct.p1, 1 - direct.p1});
    // The fit may exceed the direct maximum but may not fall more than 1e-9 below it, and the next
    // line then bounds the gap at 1e-6.
    EXPECT_GE(fit.value().logLikelihood, directMaximum - 1e-9);
    EXPECT_NEAR(fit.value().logLikelihood, directMaximum, 1e-6);
    // The reported ℓ must be ℓ recomputed at the reported θs and proportions.
    EXPECT_NEAR(fit.value().logLikelihood,
                mixtureLogLikelihood(grains, {c[0].theta, c[1].theta}, {c[0].proportion, c[1].proportion}), 1e-9);
    EXPECT_NEAR(c[0].theta, direct.theta1, 1e-4);
    EXPECT_NEAR(c[1].theta, direct.theta2, 1e-4);
    EXPECT_NEAR(c[0].proportion, direct.p1, 1e-4);
    EXPECT_NEAR(c[0].proportion + c[1].proportion, 1, 1e-12);
    // Three free parameters (θ1, θ2, p1) and n = 60 grains.
    EXPECT_NEAR(fit.value().bic, -2 * fit.value().logLikelihood + 3 * std::log(60.0), 1e-9);
}

// The errors against the inverse of a numerical Hessian of ℓ in (β1, β2, logit p1).
TEST(BinomialMixture, ErrorsAreThoseOfTheNumericalInformationMatrix)
{
    const auto grains = twoGroupSample(11, 80);
    const auto fit = fitBinomialMixture(grains, 2);
    ASSERT_TRUE(fit) << fit.error().reason;
    const auto& c = fit.value().components;
    // The expansion point in the fit's own parameters: two log ratios and logit p1, written as
    // ln(p1 / p2) since p2 = 1 − p1.
    const std::vector<double> at{c[0].logRatio, c[1].logRatio, std::log(c[0].proportion / c[1].proportion)};
    const auto ell = [&](const std::vector<double>& x) {
        return mixtureLogLikelihood(grains, {logistic(x[0]), logistic(x[1])}, {logistic(x[2]), 1 - logistic(x[2])});
    };
    // The inverse of the negative Hessian, taken with a step of 1e-3, is the covariance matrix,
    // and the square roots of its diagonal are the errors.
    const auto covariance = matrix_inverse::inverse(matrix_inverse::negativeHessian(ell, at, 1e-3));
    ASSERT_TRUE(c[0].logRatioSE && c[1].logRatioSE && c[0].proportionSE);
    EXPECT_NEAR(*c[0].logRatioSE, std::sqrt(covariance[0][0]), 1e-4 * *c[0].logRatioSE);
    EXPECT_NEAR(*c[1].logRatioSE, std::sqrt(covariance[1][1]), 1e-4 * *c[1].logRatioSE);
    const double p = c[0].proportion;
    // Delta method from logit p to p: dp/dlogit = p(1 − p), so for p = 0.4 the error is 0.24 ×
    // se(logit p1).
    EXPECT_NEAR(*c[0].proportionSE, p * (1 - p) * std::sqrt(covariance[2][2]), 1e-4 * *c[0].proportionSE);
    // Both proportions share one error because p2 = 1 − p1.
    EXPECT_NEAR(*c[1].proportionSE, *c[0].proportionSE, 1e-12);
}

// Ages of ratios 0.3 and 0.9 in simulated samples of 100 grains: the intervals of ±1.96 reported
// errors hold the true ages and proportions about 95 % of the time.
TEST(BinomialMixture, ErrorsCoverTheTrueAgesAndProportions)
{
    const AgeEquation equation(sampleOf({}), laboratory(), AgeConstants{});
    const std::array<double, 2> trueAges{zetaAge(0.3), zetaAge(0.9)};
    int ageChecks = 0;
    int agesCovered = 0;
    int proportionsCovered = 0;
    const int seeds = 100;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Seeds 1001 to 1100 give 100 samples, separate from those used by the other tests.
        const auto fit = fitBinomialMixture(twoGroupSample(static_cast<unsigned>(1000 + seed), 100), 2);
        ASSERT_TRUE(fit) << fit.error().reason;
        const auto peaks = mixturePeaks(fit.value(), equation, kLambdaD);
        ASSERT_TRUE(peaks) << peaks.error().reason;
        for (std::size_t j = 0; j < 2; ++j) {
            const AgePeak& peak = peaks.value()[j];
            ASSERT_TRUE(peak.ageSE && peak.proportionSE);
            ++ageChecks;
            // The boolean adds 1 when the true age lies within ±1.96 reported errors.
            agesCovered += std::fabs(peak.age - trueAges[j]) <= 1.96 * *peak.ageSE;
        }
        // Peak 0 is taken as the ratio-0.3 group with its true proportion of 0.4, which relies on
        // the peaks being ordered by age.
        const AgePeak& young = peaks.value()[0];
        proportionsCovered += std::fabs(young.proportion - 0.4) <= 1.96 * *young.proportionSE;
    }
    // With 200 age checks, between 170 and 198 must be covered: fewer means the errors are too
    // small, and more means they are too wide.
    EXPECT_GE(agesCovered, 0.85 * ageChecks);
    EXPECT_LE(agesCovered, 0.99 * ageChecks);
    EXPECT_GE(proportionsCovered, 0.85 * seeds);
    EXPECT_LE(proportionsCovered, 0.99 * seeds);
}

TEST(BinomialMixture, PeaksAreTheAgesOfTheComponentsWithDeltaMethodErrors)
{
    const AgeEquation equation(sampleOf({}), laboratory(), AgeConstants{});
    const auto fit = fitBinomialMixture(twoGroupSample(3, 100), 2);
    ASSERT_TRUE(fit) << fit.error().reason;
    const auto peaks = mixturePeaks(fit.value(), equation, kLambdaD);
    ASSERT_TRUE(peaks) << peaks.error().reason;
    ASSERT_EQ(peaks.value().size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        const MixtureComponent& component = fit.value().components[j];
        const AgePeak& peak = peaks.value()[j];
        // The odds θ / (1 − θ) of the fitted component, i.e. e^β.
        const double ratio = component.theta / (1 - component.theta);
        EXPECT_NEAR(peak.age, zetaAge(ratio), 1e-9 * peak.age);
        // dt/dβ by central differences: the age error is |dt/dβ| se(β).
        const double step = 1e-5;
        // A step in β multiplies the ratio by e^(±step).
        const double slope = (zetaAge(ratio * std::exp(step)) - zetaAge(ratio * std::exp(-step))) / (2 * step);
        EXPECT_NEAR(*peak.ageSE, slope * *component.logRatioSE, 1e-6 * *peak.ageSE);
        // The proportion is passed through without change.
        EXPECT_EQ(peak.proportion, component.proportion);
    }
    EXPECT_LT(peaks.value()[0].age, peaks.value()[1].age);
}

struct ChoiceCase {
    const char* name;
    std::vector<double> ratios;
    std::vector<double> proportions;
    int grains;
};

// Lets gtest name each parameter by its case name.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class BicChoice : public testing::TestWithParam<ChoiceCase> {};

// Groups whose ratios differ by a factor of 3: BIC picks their number in (nearly) every sample.
TEST_P(BicChoice, FindsTheNumberOfWellSeparatedGroups)
{
    const ChoiceCase& c = GetParam();
    std::vector<double> logRatios;
    for (const double ratio : c.ratios)
        logRatios.push_back(std::log(ratio));
    int right = 0;
    const int samples = 10;
    for (int seed = 1; seed <= samples; ++seed) {
        std::mt19937 generator(static_cast<unsigned>(seed));
        // The choice fits one to kMostMixtureComponents components and takes the fit with the
        // lowest BIC as best.
        const auto choice = chooseBinomialMixture(simulateGrains(generator, c.grains, groups(logRatios, c.proportions)));
        ASSERT_TRUE(choice) << choice.error().reason;
        ASSERT_EQ(choice.value().fits.size(), static_cast<std::size_t>(kMostMixtureComponents));
        const auto& fits = choice.value().fits;
        for (std::size_t k = 0; k < fits.size(); ++k) {
            EXPECT_EQ(fits[k].components.size(), k + 1);
            // No fit may have a lower BIC than the chosen one.
            EXPECT_GE(fits[k].bic, choice.value().best().bic);
            // k + 1 components hold every mixture of k: the maximum cannot fall.
            if (k > 0) {
                EXPECT_GE(fits[k].logLikelihood, fits[k - 1].logLikelihood - 1e-6);
            }
        }
        right += choice.value().best().components.size() == c.ratios.size();
    }
    // Allows at most one wrong choice in ten samples.
    EXPECT_GE(right, samples - 1);
}

INSTANTIATE_TEST_SUITE_P(Samples, BicChoice,
    testing::Values(ChoiceCase{"one_group", {0.5}, {1}, 100}, ChoiceCase{"two_groups", {0.3, 0.9}, {0.5, 0.5}, 100},
        ChoiceCase{"three_groups", {0.2, 0.6, 1.8}, {0.3, 0.4, 0.3}, 150}));

struct BadInput {
    const char* name;
    std::vector<TrackCounts> grains;
    int components;
    const char* reason;
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class MixtureRefusals : public testing::TestWithParam<BadInput> {};

TEST_P(MixtureRefusals, SayWhy)
{
    const BadInput& c = GetParam();
    const auto fit = fitBinomialMixture(c.grains, c.components);
    ASSERT_FALSE(fit);
    EXPECT_EQ(fit.error().reason, c.reason);
    // Only a request for one component is also passed to the choice, because the refusals about
    // the number of components do not apply to it while the refusals about the grains must match
    // exactly.
    if (c.components == 1) {
        const auto choice = chooseBinomialMixture(c.grains);
        ASSERT_FALSE(choice);
        EXPECT_EQ(choice.error().reason, c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MixtureRefusals,
    testing::Values(BadInput{"no_grains", {}, 1, "no grain has a track"},
        BadInput{"all_counts_zero", {{0, 0}, {1e-7, 0}}, 1, "no grain has a track"},
        BadInput{"no_induced_track", {{5, 0}, {3, 0}}, 1, "no grain has an induced track"},
        BadInput{"no_components", {{5, 4}}, 0, "the number of components must be from 1 to 5, not 0"},
        BadInput{"six_components", {{5, 4}}, 6, "the number of components must be from 1 to 5, not 6"},
        BadInput{"more_components_than_grains", {{5, 4}, {8, 2}}, 3,
            "3 components need at least as many grains with tracks, not 2"}));

TEST(BinomialMixture, FewGrainsLimitTheComponentsTried)
{
    // With only three grains that have tracks, the choice tries one to three components rather
    // than kMostMixtureComponents.
    const auto choice = chooseBinomialMixture(std::vector<TrackCounts>{{5, 40}, {30, 10}, {12, 12}});
    ASSERT_TRUE(choice) << choice.error().reason;
    EXPECT_EQ(choice.value().fits.size(), 3u);
}

}  // namespace
}  // namespace kelvara
