/*
 * Checks kernel and probability density estimates, bandwidth rules and Fourier transforms against
 * references computed without the estimator's code: direct Gaussian sums, a direct cosine sum, and
 * the plug-in bandwidth equation solved exactly by bisection. Seeded normal samples make each case
 * reproducible, and small option builders each set one field of DensityOptions. An estimate is
 * judged on its own grid: the reference is normalised to unit trapezoid area over the same points
 * and compared to the estimate relative to the estimate's peak. The refusal tests compare the
 * exact wording of each reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "analysis/density.h"
#include "analysis/diffusion_bandwidth.h"
#include "analysis/fourier.h"

namespace kelvara {
namespace {

// The normal density with mean 0 and standard deviation sigma at the given distance.
double normal(double distance, double sigma)
{
    return std::exp(-0.5 * distance * distance / (sigma * sigma)) / (sigma * std::sqrt(2 * std::numbers::pi));
}

std::vector<double> normalSample(int size, double mean, double sigma, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> draw(mean, sigma);
    std::vector<double> values;
    for (int index = 0; index < size; ++index)
        values.push_back(draw(generator));
    return values;
}

// Two well-separated groups of ages, all above 0 Ma.
std::vector<double> twoGroups(unsigned seed)
{
    // 60 values around 40 with spread 4 and 40 values around 120 with spread 10, drawn with seeds
    // seed and seed + 1.
    std::vector<double> ages = normalSample(60, 40, 4, seed);
    const std::vector<double> older = normalSample(40, 120, 10, seed + 1);
    ages.insert(ages.end(), older.begin(), older.end());
    return ages;
}

// Each builder changes one option and leaves every other at its default.
DensityOptions onLogAxis()
{
    DensityOptions options;
    options.logScale = true;
    return options;
}

DensityOptions withPoints(int points)
{
    DensityOptions options;
    options.points = points;
    return options;
}

DensityOptions withBandwidth(double bandwidth)
{
    DensityOptions options;
    options.bandwidth = bandwidth;
    return options;
}

// Works on uneven spacing too, which the log-axis grid needs.
double trapezoidArea(const DensityEstimate& estimate)
{
    double area = 0;
    for (std::size_t index = 1; index < estimate.x.size(); ++index)
        area += (estimate.x[index] - estimate.x[index - 1]) * (estimate.density[index] + estimate.density[index - 1]) / 2;
    return area;
}

// The mean of the normal densities N(centre_j, sigma_j²) at each point, summed directly.
std::vector<double> directMixture(const std::vector<double>& points, const std::vector<double>& centres,
                                  const std::vector<double>& sigmas)
{
    std::vector<double> sums;
    for (double point : points) {
        double sum = 0;
        for (std::size_t index = 0; index < centres.size(); ++index)
            sum += normal(point - centres[index], sigmas[index]) / static_cast<double>(centres.size());
        sums.push_back(sum);
    }
    return sums;
}

// The largest difference from `expected` (normalised like the estimate over its points), relative to
// the estimate's peak.
double worstRelativeDifference(const DensityEstimate& estimate, const std::vector<double>& expected)
{
    // The copy keeps the estimate's grid and replaces only the densities.
    DensityEstimate reference = estimate;
    reference.density = expected;
    // The reference is rescaled to unit area over the grid, so the mass it has beyond the grid
    // ends does not count against the estimate.
    const double area = trapezoidArea(reference);
    double peak = 0;
    double worst = 0;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        peak = std::max(peak, estimate.density[index]);
        worst = std::max(worst, std::abs(estimate.density[index] - expected[index] / area));
    }
    return worst / peak;
}

TEST(FourierTransform, CosineTransformMatchesItsSum)
{
    for (const std::size_t size : {1u, 2u, 8u, 64u}) {
        const std::vector<double> values = normalSample(static_cast<int>(size), 0, 1, static_cast<unsigned>(size));
        const std::vector<double> transformed = cosineTransform(values);
        for (std::size_t k = 0; k < size; ++k) {
            double sum = 0;
            for (std::size_t j = 0; j < size; ++j)
                sum += values[j] * std::cos(std::numbers::pi * static_cast<double>(k * (2 * j + 1)) / (2.0 * size));
            // The expected transform takes term 0 once and doubles every other term; for size 1,
            // for example, the result is values[0] alone.
            EXPECT_NEAR(transformed[k], (k == 0 ? 1 : 2) * sum, 1e-10) << "size " << size << ", k " << k;
        }
    }
}

TEST(FourierTransform, InverseUndoesForwardUpToTheLength)
{
    const std::vector<double> real = normalSample(256, 0, 1, 5);
    std::vector<std::complex<double>> values(real.begin(), real.end());
    fourierTransform(values);
    // The inverse is not normalised, so a forward then inverse pass returns each value times the
    // length, 256 here.
    fourierTransform(values, true);
    for (std::size_t index = 0; index < real.size(); ++index)
        EXPECT_NEAR(values[index].real() / 256, real[index], 1e-12);
}

// The plug-in fixed point solved without bins or transforms: each squared derivative norm of the
// smoothed density is the double sum (−1)^s / N² Σ_i Σ_j φ^(2s)(y_i − y_j; 2t) over the values scaled
// like the estimator's grid, φ^(2s) through Hermite polynomials; the root by bisection.
class ExactFixedPoint {
public:
    explicit ExactFixedPoint(const std::vector<double>& values)
    {
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        // A range of twice the spread maps the values into [0, 0.5]: for example, values from 10
        // to 30 give a range of 40, and 30 maps to 0.5.
        m_range = 2 * (*highest - *lowest);
        for (double value : values)
            m_scaled.push_back((value - *lowest) / m_range);
    }

    // Bisects on the geometric mean of low and high, since t spans many decades; low rises while
    // the equation is negative. t is a squared bandwidth in scaled units, hence √low × range.
    [[nodiscard]] double bandwidth() const
    {
        double low = 1e-12;
        double high = 0.1;
        for (int iteration = 0; iteration < 200; ++iteration) {
            const double middle = std::sqrt(low * high);
            (equation(middle) < 0 ? low : high) = middle;
        }
        return std::sqrt(low) * m_range;
    }

private:
    [[nodiscard]] double squaredNorm(int s, double t) const
    {
        // Both kernels of variance t are convolved, so the pair difference has variance 2t.
        const double sigma = std::sqrt(2 * t);
        double sum = 0;
        for (double first : m_scaled)
            for (double second : m_scaled) {
                const double z = (first - second) / sigma;
                double previous = 1;
                double hermite = z;
                // The recurrence He_(n+1) = z He_n − n He_(n−1) from He_0 = 1 and He_1 = z ends at
                // He_(2s); for s = 1, one step gives z² − 1.
                for (int order = 1; order < 2 * s; ++order) {
                    const double next = z * hermite - order * previous;
                    previous = hermite;
                    hermite = next;
                }
                // The double sum includes the pairs where a value meets itself.
                sum += hermite * normal(first - second, sigma);
            }
        const double n = static_cast<double>(m_scaled.size());
        // The sign (−1)^s, with σ^(2s) taken from the chain rule of the scaled derivative.
        return (s % 2 == 0 ? 1 : -1) * sum / (n * n * std::pow(sigma, 2 * s));
    }

    [[nodiscard]] double equation(double t) const
    {
        const double n = static_cast<double>(m_scaled.size());
        // Starts from the order-7 norm at t, and each lower order is then taken at the time that
        // the order above it implies.
        double norm = squaredNorm(7, t);
        for (int s = 6; s >= 2; --s) {
            double oddProduct = 1;
            for (int factor = 1; factor < 2 * s; factor += 2)
                oddProduct *= factor;
            const double constant = (1 + std::pow(0.5, s + 0.5)) / 3;
            // t_s = (2 c_s (2s − 1)!! / (√(2π) N ‖f^(s+1)‖²))^(2/(3 + 2s)), with (2s − 1)!! being
            // the product of odd factors computed above.
            const double time = std::pow(2 * constant * oddProduct / std::sqrt(2 * std::numbers::pi) / n / norm,
                                         2.0 / (3 + 2 * s));
            norm = squaredNorm(s, time);
        }
        // Zero when t equals (2N√π ‖f″‖²)^(−2/5), the fixed point whose root the bisection finds.
        return t - std::pow(2 * n * std::sqrt(std::numbers::pi) * norm, -0.4);
    }

    double m_range = 1;
    std::vector<double> m_scaled;
};

TEST(DiffusionBandwidth, SolvesTheFixedPointEquation)
{
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    const Case cases[] = {{"normal, 40 values", normalSample(40, 100, 15, 1)},
                          {"normal, 120 values", normalSample(120, 60, 5, 2)},
                          {"two groups", twoGroups(3)},
                          {"ln of two groups", [] {
                               std::vector<double> logs = twoGroups(7);
                               for (double& value : logs)
                                   value = std::log(value);
                               return logs;
                           }()}};
    for (const Case& sample : cases) {
        const auto binned = diffusionBandwidth(sample.values);
        ASSERT_TRUE(binned) << sample.name;
        // The binned estimate must land within 2 % of the exact root.
        EXPECT_NEAR(*binned / ExactFixedPoint(sample.values).bandwidth(), 1, 0.02) << sample.name;
    }
}

TEST(DiffusionBandwidth, NoBandwidthWithoutSpread)
{
    // Empty input, a single value and identical values all leave no spread to scale by.
    EXPECT_FALSE(diffusionBandwidth(std::vector<double>{}));
    EXPECT_FALSE(diffusionBandwidth(std::vector<double>{5}));
    EXPECT_FALSE(diffusionBandwidth(std::vector<double>{5, 5, 5}));
}

TEST(SilvermanBandwidth, RuleOfThumb)
{
    // s = 1.5811, IQR / 1.34 = 2 / 1.34: the smaller one, times 0.9 × 5^(−1/5).
    EXPECT_NEAR(silvermanBandwidth(std::vector<double>{1, 2, 3, 4, 5}), 0.9 * (2 / 1.34) * std::pow(5.0, -0.2), 1e-12);
    // No interquartile spread: the standard deviation alone.
    const std::vector<double> tied{3, 3, 3, 3, 3, 3, 3, 9};
    EXPECT_NEAR(silvermanBandwidth(tied), 0.9 * std::sqrt(4.5) * std::pow(8.0, -0.2), 1e-12);
    // Two equal values have neither spread, so the rule gives 0.
    EXPECT_EQ(silvermanBandwidth(std::vector<double>{4, 4}), 0);
}

// The estimate against the Gaussian sum taken point by point, on grids both fine and coarse for the
// bandwidth (binned convolution and exact walk).
TEST(KernelDensity, MatchesTheDirectSum)
{
    const std::vector<double> ages = twoGroups(11);
    for (const double bandwidth : {0.4, 3.0, 20.0}) {
        DensityOptions options;
        options.bandwidth = bandwidth;
        const auto estimate = kernelDensity(ages, options);
        ASSERT_TRUE(estimate);
        // A bandwidth set in the options is reported as Given.
        EXPECT_EQ(estimate.value().method, BandwidthMethod::Given);
        const std::vector<double> direct =
            directMixture(estimate.value().x, ages, std::vector<double>(ages.size(), bandwidth));
        EXPECT_LT(worstRelativeDifference(estimate.value(), direct), 2e-3) << "bandwidth " << bandwidth;
        EXPECT_NEAR(trapezoidArea(estimate.value()), 1, 1e-12);
    }
}

TEST(KernelDensity, GridSpansThreeBandwidthsButNotBelowZero)
{
    const std::vector<double> ages{20, 30, 35, 50, 90};
    DensityOptions options;
    options.bandwidth = 4;
    options.points = 100;
    const DensityEstimate narrow = kernelDensity(ages, options).value();
    ASSERT_EQ(narrow.x.size(), 100u);
    // The grid runs from min − 3h = 20 − 12 = 8 to max + 3h = 90 + 12 = 102.
    EXPECT_DOUBLE_EQ(narrow.x.front(), 8);
    EXPECT_DOUBLE_EQ(narrow.x.back(), 102);
    options.bandwidth = 10;
    const DensityEstimate wide = kernelDensity(ages, options).value();
    // With h = 10 the lower end 20 − 30 = −10 is clipped to 0.
    EXPECT_EQ(wide.x.front(), 0);
    EXPECT_NEAR(trapezoidArea(wide), 1, 1e-12) << "what falls below 0 Ma is shared out again";
}

TEST(KernelDensity, LogAxisIsPerMaOverLogSpacedAges)
{
    const std::vector<double> ages = twoGroups(13);
    DensityOptions options;
    options.logScale = true;
    options.bandwidth = 0.1;
    const DensityEstimate estimate = kernelDensity(ages, options).value();
    EXPECT_TRUE(estimate.logScale);
    std::vector<double> logX;
    std::vector<double> logAges;
    for (double x : estimate.x)
        logX.push_back(std::log(x));
    for (double age : ages)
        logAges.push_back(std::log(age));
    std::vector<double> direct = directMixture(logX, logAges, std::vector<double>(ages.size(), 0.1));
    for (std::size_t index = 0; index < direct.size(); ++index)
        direct[index] /= estimate.x[index];
    EXPECT_LT(worstRelativeDifference(estimate, direct), 2e-3);
    // Log spacing means that neighbouring points keep one ratio from one end of the grid to the
    // other.
    EXPECT_NEAR(estimate.x[1] / estimate.x[0], estimate.x.back() / estimate.x[estimate.x.size() - 2], 1e-9);
}

// Abramson's law computed directly: exact pilot, geometric mean, local bandwidths, Gaussian sum.
TEST(KernelDensity, AdaptiveFollowsTheSquareRootLaw)
{
    const std::vector<double> ages = twoGroups(17);
    DensityOptions options;
    options.adaptive = true;
    options.bandwidth = 5;
    const DensityEstimate estimate = kernelDensity(ages, options).value();
    const double n = static_cast<double>(ages.size());
    // The pilot is evaluated at the ages themselves with the given bandwidth of 5; each local
    // bandwidth is then 5 √(g / pilot), where g is the geometric mean of the pilot values.
    const std::vector<double> pilot = directMixture(ages, ages, std::vector<double>(ages.size(), 5));
    double logSum = 0;
    for (double density : pilot)
        logSum += std::log(density);
    const double geometricMean = std::exp(logSum / n);
    std::vector<double> local;
    for (double density : pilot)
        local.push_back(5 * std::sqrt(geometricMean / density));
    const std::vector<double> direct = directMixture(estimate.x, ages, local);
    EXPECT_LT(worstRelativeDifference(estimate, direct), 5e-3);
}

TEST(KernelDensity, ChoosesItsBandwidth)
{
    const std::vector<double> ages = normalSample(300, 100, 10, 19);
    const DensityEstimate botev = kernelDensity(ages, {}).value();
    EXPECT_EQ(botev.method, BandwidthMethod::Botev);
    // For normal data both rules aim at the same optimum, about 1.06 s n^(−1/5).
    EXPECT_NEAR(botev.bandwidth / (1.06 * 10 * std::pow(300.0, -0.2)), 1, 0.3);
    // 512 points when the options leave the count unset.
    EXPECT_EQ(botev.x.size(), 512u);
}

TEST(KernelDensity, RefusesWhatItCannotEstimate)
{
    struct Case {
        const char* name;
        std::vector<double> ages;
        DensityOptions options;
        const char* reason;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"no ages", {}, {}, "no ages to estimate a density from"},
        {"negative age", {10, -1, 20}, {}, "ages must be finite numbers of at least 0 Ma"},
        {"not a number", {10, nan}, {}, "ages must be finite numbers of at least 0 Ma"},
        {"zero on a log axis", {0, 10, 20}, onLogAxis(), "a log age axis needs every age above 0 Ma"},
        {"one point", {10, 20}, withPoints(1), "a density needs at least 2 points"},
        {"no spread", {10, 10, 10}, {}, "the ages do not spread: give a bandwidth"},
        {"zero bandwidth", {10, 20}, withBandwidth(0), "the bandwidth must be a positive number"},
    };
    for (const Case& test : cases) {
        const auto estimate = kernelDensity(test.ages, test.options);
        ASSERT_FALSE(estimate) << test.name;
        EXPECT_EQ(estimate.error().reason, test.reason) << test.name;
    }
    DensityOptions given;
    given.bandwidth = 2;
    // The same tied ages refused above are accepted once a bandwidth is given.
    EXPECT_TRUE(kernelDensity(std::vector<double>{10, 10, 10}, given)) << "a given bandwidth needs no spread";
}

TEST(ProbabilityDensity, EachGrainWithItsOwnError)
{
    const std::vector<double> ages{12, 15, 40, 41, 90};
    const std::vector<double> errors{1, 2, 2, 8, 10};
    const DensityEstimate estimate = probabilityDensity(ages, errors, {}).value();
    EXPECT_EQ(estimate.method, BandwidthMethod::None);
    // The grid runs from the lowest age − 3σ (12 − 3 = 9) to the highest age + 3σ (90 + 30 = 120),
    // each grain with its own σ.
    EXPECT_DOUBLE_EQ(estimate.x.front(), 9);
    EXPECT_DOUBLE_EQ(estimate.x.back(), 120);
    const std::vector<double> direct = directMixture(estimate.x, ages, errors);
    EXPECT_LT(worstRelativeDifference(estimate, direct), 1e-9);
    EXPECT_NEAR(trapezoidArea(estimate), 1, 1e-12);

    // Five ages with only two errors are refused.
    EXPECT_EQ(probabilityDensity(ages, std::vector<double>{1, 2}, {}).error().reason, "every age needs its error");
    // A zero error is refused like any error that is not positive.
    EXPECT_EQ(probabilityDensity(ages, std::vector<double>{1, 2, 0, 4, 5}, {}).error().reason,
              "errors must be positive numbers");
}

}  // namespace
}  // namespace kelvara
