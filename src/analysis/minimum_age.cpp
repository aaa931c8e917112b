#include "analysis/minimum_age.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/information_matrix.h"
#include "analysis/nelder_mead.h"

namespace kelvara {
namespace {

// Step of the numerical Hessian in the search coordinates.
constexpr double kHessianStep = 1e-3;

// The grains' log estimates z with their variances s².
struct LogRatios {
    std::vector<double> z;
    std::vector<double> variance;
};

LogRatios logRatiosOf(std::span<const TrackCounts> grains)
{
    LogRatios data;
    for (const TrackCounts& grain : grains) {
        if (grain.ns + grain.ni < 1)
            continue;
        data.z.push_back(std::log((grain.ns + 0.5) / (grain.ni + 0.5)));
        data.variance.push_back(1 / (grain.ns + 0.5) + 1 / (grain.ni + 0.5));
    }
    return data;
}

LogRatios logRatiosOf(std::span<const double> z, std::span<const double> se)
{
    LogRatios data{{z.begin(), z.end()}, {}};
    for (const double s : se)
        data.variance.push_back(s * s);
    return data;
}

// Beyond this erfc would soon underflow; the tail's asymptotic series takes over.
constexpr double kFarTail = 30;

// ln(1 - Φ(x)), finite far into the upper tail: there 1 - Φ(x) = φ(x)/x (1 - 1/x² + 3/x⁴ - ...).
double logUpperNormal(double x)
{
    if (x < kFarTail)
        return std::log(0.5 * std::erfc(x / std::numbers::sqrt2));
    const double inverseSquare = 1 / (x * x);
    return -0.5 * x * x - std::log(x * std::sqrt(2 * std::numbers::pi)) + std::log1p(-inverseSquare + 3 * inverseSquare * inverseSquare);
}

double logNormalDensity(double x, double variance)
{
    return -0.5 * (std::log(2 * std::numbers::pi * variance) + x * x / variance);
}

struct ModelValues {
    double gamma;
    double sigma;
    double proportion;
    double mu;
};

// The search coordinates (γ, ln σ, logit p[, μ]) as the model's values.
ModelValues valuesOf(const std::vector<double>& x, MinimumAgeModel model)
{
    return {x[0], std::exp(x[1]), 1 / (1 + std::exp(-x[2])), model == MinimumAgeModel::FourParameters ? x[3] : x[0]};
}

// ℓ = Σ ln[p N(z; γ, s²) + (1 - p) g(z)], where g, the truncated normal convolved with the
// grain's error, is N(z; μ, σ² + s²) (1 - Φ((γ - μ₀)/σ₀)) / (1 - Φ((γ - μ)/σ)) with
// μ₀ = (μ/σ² + z/s²) / (1/σ² + 1/s²) and σ₀² = 1 / (1/σ² + 1/s²).
double logLikelihood(const LogRatios& data, const ModelValues& v)
{
    const double sigma2 = v.sigma * v.sigma;
    const double logYoung = std::log(v.proportion);
    const double logOld = std::log1p(-v.proportion) - logUpperNormal((v.gamma - v.mu) / v.sigma);
    double sum = 0;
    for (std::size_t i = 0; i < data.z.size(); ++i) {
        const double z = data.z[i];
        const double s2 = data.variance[i];
        const double precision = 1 / sigma2 + 1 / s2;
        const double mu0 = (v.mu / sigma2 + z / s2) / precision;
        const double young = logYoung + logNormalDensity(z - v.gamma, s2);
        const double old = logOld + logNormalDensity(z - v.mu, sigma2 + s2)
            + logUpperNormal((v.gamma - mu0) * std::sqrt(precision));
        const double largest = std::max(young, old);
        sum += largest + std::log(std::exp(young - largest) + std::exp(old - largest));
    }
    return sum;
}

int parameterCount(MinimumAgeModel model)
{
    return model == MinimumAgeModel::FourParameters ? 4 : 3;
}

double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)))];
}

double spreadOf(const std::vector<double>& values)
{
    double mean = 0;
    for (const double value : values)
        mean += value / static_cast<double>(values.size());
    double squares = 0;
    for (const double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / static_cast<double>(values.size()));
}

// γ at low quantiles of z, σ at their spread and half of it, p small and large; μ at the median.
std::vector<std::vector<double>> startsFor(const LogRatios& data, MinimumAgeModel model)
{
    const double spread = std::max(spreadOf(data.z), 0.05);
    std::vector<std::vector<double>> starts;
    for (const double gammaAt : {0.02, 0.1, 0.25})
        for (const double sigma : {spread, spread / 2})
            for (const double proportion : {0.1, 0.4}) {
                std::vector<double> start{quantile(data.z, gammaAt), std::log(sigma), std::log(proportion / (1 - proportion))};
                if (model == MinimumAgeModel::FourParameters)
                    start.push_back(quantile(data.z, 0.5));
                starts.push_back(std::move(start));
            }
    return starts;
}

// -ℓ as a function of the search coordinates.
std::function<double(const std::vector<double>&)> objectiveOf(const LogRatios& data, MinimumAgeModel model)
{
    return [&data, model](const std::vector<double>& x) { return -logLikelihood(data, valuesOf(x, model)); };
}

// The minimum of -ℓ from every start, then a restart from the best corner, which lets a simplex
// that collapsed early finish the climb. The 4-parameter search also starts from the maximum of
// the 3-parameter model (μ = γ), which it holds, so that it never ends below it.
SimplexMinimum searchMaximum(const LogRatios& data, MinimumAgeModel model)
{
    const auto negativeLogLikelihood = objectiveOf(data, model);
    std::vector<std::vector<double>> starts = startsFor(data, model);
    if (model == MinimumAgeModel::FourParameters) {
        const SimplexMinimum nested = searchMaximum(data, MinimumAgeModel::ThreeParameters);
        if (std::isfinite(nested.value)) {
            starts.push_back(nested.point);
            starts.back().push_back(nested.point[0]);
        }
    }
    SimplexMinimum best{{}, INFINITY};
    for (const auto& start : starts) {
        const SimplexMinimum found = minimizeNelderMead(negativeLogLikelihood, start, 0.3);
        if (found.value < best.value)
            best = found;
    }
    if (!std::isfinite(best.value))
        return best;
    return minimizeNelderMead(negativeLogLikelihood, best.point, 0.05);
}

LoadError refusal(std::string reason)
{
    return LoadError{"", 0, std::move(reason)};
}

// The fit to the grains' log estimates; `grainsNoun` names the grains in the refusal.
Result<MinimumAgeFit> fitLogEstimates(const LogRatios& data, MinimumAgeModel model, const std::string& grainsNoun)
{
    const int parameters = parameterCount(model);
    if (static_cast<int>(data.z.size()) <= parameters)
        return refusal("the minimum age model of " + std::to_string(parameters) + " parameters needs at least "
                       + std::to_string(parameters + 1) + " " + grainsNoun + ", not " + std::to_string(data.z.size()));

    const SimplexMinimum best = searchMaximum(data, model);
    if (!std::isfinite(best.value))
        return refusal("the minimum age model found no maximum of its likelihood");
    const ModelValues values = valuesOf(best.point, model);
    MinimumAgeFit fit;
    fit.model = model;
    fit.gamma = values.gamma;
    fit.proportion = values.proportion;
    fit.sigma = values.sigma;
    fit.mu = values.mu;
    fit.logLikelihood = -best.value;
    fit.grains = static_cast<int>(data.z.size());
    fit.bic = 2 * best.value + parameters * std::log(static_cast<double>(fit.grains));
    const auto objective = objectiveOf(data, model);
    const std::vector<double> steps(best.point.size(), kHessianStep);
    const auto hessian = centralHessian(
        [&objective](std::span<const double> x) { return objective(std::vector<double>(x.begin(), x.end())); },
        best.point, steps);
    if (const auto covariance = invertPositiveDefinite(hessian)) {
        fit.gammaSE = std::sqrt(covariance->at(0, 0));
        fit.proportionSE = values.proportion * (1 - values.proportion) * std::sqrt(covariance->at(2, 2));
    }
    return fit;
}

}  // namespace

Result<MinimumAgeFit> fitMinimumAgeModel(std::span<const TrackCounts> grains, MinimumAgeModel model)
{
    return fitLogEstimates(logRatiosOf(grains), model, "grains with tracks");
}

Result<MinimumAgeFit> fitMinimumAgeModel(std::span<const double> z, std::span<const double> se, MinimumAgeModel model)
{
    return fitLogEstimates(logRatiosOf(z, se), model, "grains");
}

Result<MinimumAge> minimumAge(const MinimumAgeFit& fit, const AgeEquation& equation, double LambdaD)
{
    const auto peak = agePeak(fit.gamma, fit.gammaSE, fit.proportion, fit.proportionSE, equation, LambdaD);
    if (!peak)
        return refusal("the minimum age has no age");
    MinimumAge result{*peak, fit.sigma, std::nullopt};
    if (fit.model == MinimumAgeModel::FourParameters) {
        result.muAge = equation.age(std::exp(fit.mu));
        if (!result.muAge)
            return refusal("the centre of the older grains has no age");
    }
    return result;
}

MinimumAge minimumAgeOfLogAges(const MinimumAgeFit& fit)
{
    return {logAgePeak(fit.gamma, fit.gammaSE, fit.proportion, fit.proportionSE), fit.sigma, fit.model == MinimumAgeModel::FourParameters ? std::optional<double>(std::exp(fit.mu)) : std::nullopt};
}

}  // namespace kelvara
