// The converged central age against references that share none of its code: a root finder on the
// same estimating equations, a brute-force maximum of the normal random-effects likelihood, and
// cases small enough to work out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/age_errors.h"
#include "data/central_age.h"
#include "data/dispersion_interval.h"
#include "data/measured_statistics.h"
#include "kelvara_test_paths.h"
#include "track_count_samples.h"

namespace kelvara {
namespace {

using namespace track_count_samples;

struct Estimate {
    double eta;
    double sigma;
};

// The root of a function that changes sign on [low, high], by bisection to the last bit.
double bisect(const std::function<double(double)>& f, double low, double high)
{
    const bool risingAtHigh = f(high) > 0;
    for (int halving = 0; halving < 200 && high - low > 0; ++halving) {
        const double middle = (low + high) / 2;
        if (middle <= low || middle >= high)
            break;
        ((f(middle) > 0) == risingAtHigh ? high : low) = middle;
    }
    return (low + high) / 2;
}

double weight(const TrackCounts& grain, double eta, double sigma)
{
    const double m = grain.ns + grain.ni;
    return m / (eta * (1 - eta) + sigma * sigma * eta * eta * (1 - eta) * (1 - eta) * (m - 1));
}

// η(σ): the weighted mean equation Σ w (y - η) = 0, solved for η between the smallest and the
// largest share.
double etaFor(const std::vector<TrackCounts>& grains, double sigma)
{
    double low = 1;
    double high = 0;
    for (const TrackCounts& grain : grains) {
        low = std::min(low, grain.ns / (grain.ns + grain.ni));
        high = std::max(high, grain.ns / (grain.ns + grain.ni));
    }
    if (high - low <= 0)
        return low;
    const auto residual = [&](double eta) {
        double sum = 0;
        for (const TrackCounts& grain : grains)
            sum += weight(grain, eta, sigma) * (grain.ns / (grain.ns + grain.ni) - eta);
        return sum;
    };
    return bisect(residual, low, high);
}

// The solution of Galbraith's equations Σ w (y - η) = 0 and Σ w² (y - η)² = Σ w, found by nested
// bisection (σ = 0 when the second cannot hold: the counts spread no more than Poisson).
Estimate solveEquations(const std::vector<TrackCounts>& grains)
{
    const auto excess = [&](double sigma) {
        const double eta = etaFor(grains, sigma);
        double squares = 0;
        double weights = 0;
        for (const TrackCounts& grain : grains) {
            const double w = weight(grain, eta, sigma);
            const double deviation = grain.ns / (grain.ns + grain.ni) - eta;
            squares += w * w * deviation * deviation;
            weights += w;
        }
        return squares - weights;
    };
    if (excess(0) <= 0)
        return {etaFor(grains, 0), 0};
    const double sigma = bisect(excess, 0, 10);
    return {etaFor(grains, sigma), sigma};
}

// Minus the log-likelihood of the normal random-effects model of the shares: y ~ N(η, v) with
// v = (η(1 - η) + σ² η² (1 - η)² (m - 1)) / m.
double negativeLogLikelihood(const std::vector<TrackCounts>& grains, double eta, double sigma)
{
    double sum = 0;
    for (const TrackCounts& grain : grains) {
        const double m = grain.ns + grain.ni;
        const double v = (eta * (1 - eta) + sigma * sigma * eta * eta * (1 - eta) * (1 - eta) * (m - 1)) / m;
        const double deviation = grain.ns / m - eta;
        sum += 0.5 * (std::log(v) + deviation * deviation / v);
    }
    return sum;
}

// The maximum of that likelihood by brute force: a 41 × 41 grid, re-centred on its best point and
// narrowed fourfold, forty times.
Estimate maximiseLikelihood(const std::vector<TrackCounts>& grains, Estimate start)
{
    double etaSpan = 0.2 * std::min(start.eta, 1 - start.eta);
    double sigmaSpan = 0.5;
    Estimate best = start;
    for (int round = 0; round < 40; ++round) {
        const Estimate centre = best;
        double bestValue = negativeLogLikelihood(grains, best.eta, best.sigma);
        for (int i = -20; i <= 20; ++i) {
            for (int j = -20; j <= 20; ++j) {
                const Estimate candidate{centre.eta + etaSpan * i / 20, std::fabs(centre.sigma + sigmaSpan * j / 20)};
                if (!(candidate.eta > 0 && candidate.eta < 1))
                    continue;
                const double value = negativeLogLikelihood(grains, candidate.eta, candidate.sigma);
                if (value < bestValue) {
                    bestValue = value;
                    best = candidate;
                }
            }
        }
        etaSpan /= 4;
        sigmaSpan /= 4;
    }
    return best;
}

double relative(double value, double reference)
{
    return std::fabs(value - reference) / std::fabs(reference);
}

AgeEquation equationOf(const MeasuredData& sample)
{
    return AgeEquation(sample, laboratory(), AgeConstants{});
}

class CentralAgeReferenceTest : public testing::TestWithParam<Dataset> {};

TEST_P(CentralAgeReferenceTest, AgreesWithTheRootsOfGalbraithsEquations)
{
    const std::vector<TrackCounts>& grains = GetParam().grains;
    const auto estimate = estimateCentralValue(grains);
    ASSERT_TRUE(estimate);
    ASSERT_TRUE(estimate->converged);
    EXPECT_LT(estimate->iterations, kMaxCentralPasses);
    const Estimate reference = solveEquations(grains);
    ASSERT_GT(reference.sigma, 0);
    EXPECT_LT(relative(estimate->eta, reference.eta), 1e-9);
    EXPECT_LT(relative(estimate->dispersion, reference.sigma), 1e-6);

    // Errors: se(η) = 1/√Σw at the reference, carried to the age by a numerical derivative.
    double weights = 0;
    double logWeights = 0;
    for (const TrackCounts& grain : grains) {
        const double w = weight(grain, reference.eta, reference.sigma);
        weights += w;
        const double logWeight = w * std::pow(reference.eta * (1 - reference.eta), 2);
        logWeights += logWeight * logWeight;
    }
    const double etaError = 1 / std::sqrt(weights);
    const auto ageOfEta = [](double eta) { return zetaAge(eta / (1 - eta)); };
    const double step = 1e-6 * reference.eta;
    const double ageError = (ageOfEta(reference.eta + step) - ageOfEta(reference.eta - step)) / (2 * step) * etaError;

    const MeasuredData sample = sampleOf(grains);
    const auto central = centralAge(grains, equationOf(sample), kLambdaD);
    ASSERT_TRUE(central);
    EXPECT_LT(relative(central->t, ageOfEta(reference.eta)), 1e-8);
    EXPECT_LT(relative(central->se, ageError), 1e-6);
    EXPECT_LT(relative(central->disp, reference.sigma), 1e-6);
    ASSERT_TRUE(central->dispSE);
    EXPECT_LT(relative(*central->dispSE, 1 / (reference.sigma * std::sqrt(2 * logWeights))), 1e-6);
}

// The fixed point is not exactly the maximum of any likelihood, but for the central age it is
// within 0.1 % of the normal random-effects maximum on ordinary counts; the dispersion, which the
// grains determine far less well, within a quarter of its standard error.
TEST_P(CentralAgeReferenceTest, AgreesWithTheMaximumOfTheRandomEffectsLikelihood)
{
    const std::vector<TrackCounts>& grains = GetParam().grains;
    const MeasuredData sample = sampleOf(grains);
    const auto central = centralAge(grains, equationOf(sample), kLambdaD);
    ASSERT_TRUE(central);
    const Estimate maximum = maximiseLikelihood(grains, {central->eta, central->disp});
    EXPECT_LT(relative(central->t, zetaAge(maximum.eta / (1 - maximum.eta))), GetParam().likelihoodTolerance);
    ASSERT_TRUE(central->dispSE);
    EXPECT_LT(std::fabs(central->disp - maximum.sigma), 0.25 * *central->dispSE);
}

TEST_P(CentralAgeReferenceTest, TwentyPassesGiveTheDispersionOfTheStatisticsPanel)
{
    const std::vector<TrackCounts>& grains = GetParam().grains;
    const auto twenty = estimateCentralValue(grains, 20, 0);
    const auto panel = centralAgeDispersion(sampleOf(grains));
    ASSERT_TRUE(twenty && panel);
    EXPECT_EQ(twenty->iterations, 20);
    EXPECT_NEAR(twenty->dispersion, *panel, 1e-12 * *panel);
}

INSTANTIATE_TEST_SUITE_P(Datasets, CentralAgeReferenceTest, testing::ValuesIn(realisticDatasets()),
                         [](const auto& info) { return info.param.name; });

struct HandCase {
    const char* name;
    std::vector<TrackCounts> grains;
    double eta;
    double sigma;
};

void PrintTo(const HandCase& c, std::ostream* os)
{
    *os << c.name;
}

class CentralAgeHandTest : public testing::TestWithParam<HandCase> {};

// With equal m the weights are equal: η is the mean share and
// σ² = (m Σ(y - η)² / k - η(1 - η)) / (η² (1 - η)² (m - 1)), or 0 when that is not positive.
TEST_P(CentralAgeHandTest, GivesTheClosedForm)
{
    const auto estimate = estimateCentralValue(GetParam().grains);
    ASSERT_TRUE(estimate);
    EXPECT_TRUE(estimate->converged);
    EXPECT_NEAR(estimate->eta, GetParam().eta, 1e-12);
    EXPECT_NEAR(estimate->dispersion, GetParam().sigma, 1e-8);
    EXPECT_EQ(estimate->dispersionSE.has_value(), GetParam().sigma > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CentralAgeHandTest,
    testing::Values(HandCase{"two_grains_of_100_tracks", {{60, 40}, {40, 60}}, 0.5, std::sqrt(0.75 / (0.0625 * 99))},
        HandCase{"three_grains_of_50_tracks", {{30, 20}, {25, 25}, {20, 30}}, 0.5,
            std::sqrt((50 * 0.02 / 3 - 0.25) / (0.0625 * 49))},
        HandCase{"two_equal_grains", {{30, 70}, {30, 70}}, 0.3, 0},
        HandCase{"spread_below_poisson", {{52, 48}, {48, 52}}, 0.5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CentralAge, OneGrainIsItsOwnCentralAndPooledAge)
{
    const std::vector<TrackCounts> grains{{40, 60}};
    const MeasuredData sample = sampleOf(grains);
    const auto central = centralAge(grains, equationOf(sample), kLambdaD);
    const auto pooled = pooledAge(grains, equationOf(sample), kLambdaD);
    ASSERT_TRUE(central && pooled);
    EXPECT_DOUBLE_EQ(central->eta, 0.4);
    EXPECT_EQ(central->disp, 0);
    EXPECT_FALSE(central->dispSE);
    // One pass at σ = 0 shows the counts spread no more than Poisson statistics.
    EXPECT_EQ(central->iterations, 1);
    EXPECT_TRUE(central->converged);
    EXPECT_NEAR(central->t, zetaAge(40.0 / 60), 1e-12 * central->t);
    EXPECT_NEAR(central->t, pooled->t, 1e-12 * central->t);
    // se(η)/(η(1 - η)) = √(1/Ns + 1/Ni) for one grain.
    EXPECT_NEAR(central->se, ageError(central->t, std::sqrt(1.0 / 40 + 1.0 / 60), kLambdaD), 1e-12 * central->se);
    EXPECT_NEAR(central->se, pooled->se, 1e-12 * central->se);
}

TEST(CentralAge, StopsAfterTheLastPassWithoutConvergence)
{
    const std::vector<TrackCounts>& grains = realisticDatasets().front().grains;
    const auto estimate = estimateCentralValue(grains, 3);
    ASSERT_TRUE(estimate);
    EXPECT_EQ(estimate->iterations, 3);
    EXPECT_FALSE(estimate->converged);
}

TEST(CentralAge, TakesGrainsWithTracksAndLeavesOutGrainsWithout)
{
    MeasuredData sample = sampleOf({{1e-7, 12}, {5, 0}, {1e-7, 0}, {7, 9}});
    const std::vector<TrackCounts> grains = countedGrains(sample);
    ASSERT_EQ(grains.size(), 3u);
    EXPECT_EQ(grains[0].ns, 1e-7);
    EXPECT_EQ(grains[1].ni, 0);
    EXPECT_EQ(grains[2].ns, 7);
}

struct UndefinedCase {
    const char* name;
    std::vector<TrackCounts> grains;
};

void PrintTo(const UndefinedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CentralAgeUndefinedTest : public testing::TestWithParam<UndefinedCase> {};

TEST_P(CentralAgeUndefinedTest, HasNoEstimate)
{
    EXPECT_FALSE(estimateCentralValue(GetParam().grains));
    const MeasuredData sample = sampleOf(GetParam().grains);
    EXPECT_FALSE(centralAge(GetParam().grains, equationOf(sample), kLambdaD));
    EXPECT_FALSE(pooledAge(GetParam().grains, equationOf(sample), kLambdaD));
}

INSTANTIATE_TEST_SUITE_P(Cases, CentralAgeUndefinedTest,
    testing::Values(UndefinedCase{"no_grain", {}}, UndefinedCase{"no_induced_track", {{5, 0}, {8, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero-track grains, grains of one track and grains without induced tracks in every mixture:
// the results are finite or absent, never NaN.
TEST(CentralAge, ExtremeCountsGiveFiniteResults)
{
    const std::vector<TrackCounts> kinds{{1e-7, 1}, {1e-7, 30}, {1, 0}, {40, 0}, {1, 1}, {1e9, 1}, {1, 1e9}, {3, 4}};
    for (std::size_t first = 0; first < kinds.size(); ++first) {
        for (std::size_t second = 0; second < kinds.size(); ++second) {
            const std::vector<TrackCounts> grains{kinds[first], kinds[second], kinds[first]};
            const MeasuredData sample = sampleOf(grains);
            const auto central = centralAge(grains, equationOf(sample), kLambdaD);
            if (!central)
                continue;
            for (const double value : {central->t, central->se, central->disp, central->dispSE.value_or(0)})
                EXPECT_TRUE(std::isfinite(value)) << first << " " << second;
        }
    }
}

// The track counts of a data file of the fixtures: Ns and Ni lead each grain's line.
std::vector<TrackCounts> fixtureGrains(const std::string& name)
{
    std::ifstream file(std::string(KELVARA_FIXTURES) + "/data/" + name);
    std::vector<TrackCounts> grains;
    std::string line;
    for (int header = 0; header < 4 && std::getline(file, line); ++header) {
    }
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        TrackCounts grain{};
        char comma = 0;
        fields >> grain.ns >> comma >> grain.ni;
        grains.push_back(grain);
    }
    return grains;
}

// The best of minus the log-likelihood over η at a given σ, by a grid narrowed around its best.
double profileValue(const std::vector<TrackCounts>& grains, double sigma, double etaGuess)
{
    double centre = etaGuess;
    double span = 0.2 * std::min(etaGuess, 1 - etaGuess);
    double best = negativeLogLikelihood(grains, centre, sigma);
    for (int round = 0; round < 30; ++round) {
        const double start = centre;
        for (int i = -20; i <= 20; ++i) {
            const double eta = start + span * i / 20;
            if (!(eta > 0 && eta < 1))
                continue;
            const double value = negativeLogLikelihood(grains, eta, sigma);
            if (value < best) {
                best = value;
                centre = eta;
            }
        }
        span /= 4;
    }
    return best;
}

// A sample from one source whose χ² probability is 54 %: the estimate lies on the boundary. The
// iteration used to creep towards σ = 0 for 1000 passes and report an error of thousands of
// percent; it now stops there, with the pooled age as central age and an interval from 0.
TEST(CentralAge, SampleWithoutOverdispersionConvergesAtTheBoundary)
{
    const std::vector<TrackCounts> grains = fixtureGrains("single-source-300.zir");
    ASSERT_EQ(grains.size(), 300u);
    const MeasuredData sample = sampleOf(grains);
    const auto central = centralAge(grains, equationOf(sample), kLambdaD);
    const auto pooled = pooledAge(grains, equationOf(sample), kLambdaD);
    ASSERT_TRUE(central && pooled);
    EXPECT_TRUE(central->converged);
    EXPECT_LT(central->iterations, 5);
    EXPECT_EQ(central->disp, 0);
    EXPECT_FALSE(central->dispSE);
    EXPECT_NEAR(central->t, pooled->t, 1e-12 * pooled->t);
    EXPECT_EQ(solveEquations(grains).sigma, 0);

    ASSERT_TRUE(central->dispCI95);
    EXPECT_EQ(central->dispCI95->low, 0);
    const double high = central->dispCI95->high;
    EXPECT_GT(high, 0.005);
    EXPECT_LT(high, 0.2);
    // The likelihood's maximum is at σ = 0 too, and the deviance at the upper end is the cut.
    const double maximum = profileValue(grains, 0, central->eta);
    EXPECT_LT(maximum, profileValue(grains, 0.01, central->eta));
    EXPECT_NEAR(2 * (profileValue(grains, high, central->eta) - maximum), kChiSquare95, 1e-3);
}

// The interval holds the estimate, and the profile deviance, computed here by brute force, equals
// the cut at each end, or is below it at σ = 0 when the interval starts there.
TEST_P(CentralAgeReferenceTest, DispersionIntervalEndsWhereTheProfileDevianceReachesTheCut)
{
    const std::vector<TrackCounts>& grains = GetParam().grains;
    const auto interval = dispersionInterval(grains);
    const auto estimate = estimateCentralValue(grains);
    ASSERT_TRUE(interval && estimate);
    EXPECT_LE(interval->low, estimate->dispersion);
    EXPECT_GT(interval->high, estimate->dispersion);
    const Estimate maximum = maximiseLikelihood(grains, {estimate->eta, estimate->dispersion});
    const double best = negativeLogLikelihood(grains, maximum.eta, maximum.sigma);
    const auto deviance = [&](double sigma) { return 2 * (profileValue(grains, sigma, maximum.eta) - best); };
    EXPECT_NEAR(deviance(interval->high), kChiSquare95, 1e-3);
    if (interval->low > 0)
        EXPECT_NEAR(deviance(interval->low), kChiSquare95, 1e-3);
    else
        EXPECT_LT(deviance(0), kChiSquare95);
}

TEST(CentralAge, DispersionIntervalNeedsAnInducedTrackAndALikelihoodThatFalls)
{
    EXPECT_FALSE(dispersionInterval(std::vector<TrackCounts>{}));
    EXPECT_FALSE(dispersionInterval(std::vector<TrackCounts>{{5, 0}, {8, 0}}));
    // Grains of one track each say nothing about their spread: the likelihood is flat in σ.
    EXPECT_FALSE(dispersionInterval(std::vector<TrackCounts>{{1, 0}, {0, 1}, {0, 1}}));
}

}  // namespace
}  // namespace kelvara
