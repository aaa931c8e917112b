#include "analysis/mixture_climb.h"

#include <algorithm>
#include <cmath>

#include "analysis/information_matrix.h"

namespace kelvara {
namespace {

// Keeps ln p finite for a component that has lost all its grains.
constexpr double kProportionFloor = 1e-300;
// EM passes before Newton's method takes over, and the most Newton steps; a step that cannot be
// taken (no ascent along it even at 2^-30 of its length) is replaced by a few EM passes.
constexpr int kWarmUpPasses = 6;
constexpr int kMostNewtonSteps = 40;
constexpr int kPassesInsteadOfNewton = 4;
// Those passes end the climb when they gain less than this.
constexpr double kStalledGain = 1e-7;
// Newton's method stops when the predicted gain gᵀ(-H)⁻¹g (damped: see climbingDirection) falls
// below this.
constexpr double kNewtonDecrement = 1e-12;
constexpr int kMostHalvings = 30;
// The first damping λ, relative to the largest diagonal element of -H, and the most tries.
constexpr double kFirstDamping = 1e-9;
constexpr int kMostDampings = 12;
// Starting locations closer than this are pulled apart: components that start alike stay alike.
constexpr double kStartGap = 0.05;
// A split puts the two halves of a component this far either side of its location.
constexpr double kSplit = 0.1;

struct Parameters {
    std::vector<double> location;
    std::vector<double> proportion;
};

// ℓ and the responsibilities r_ij = p_j f_ij / Σ_l p_l f_il, grain by grain (k per grain).
struct Evaluation {
    double logLikelihood = 0;
    std::vector<double> responsibility;
};

Evaluation evaluate(const ComponentFamily& family, const Parameters& parameters)
{
    const std::size_t k = parameters.location.size();
    const std::size_t n = family.grains();
    std::vector<double> logDensity(k * n);
    for (std::size_t j = 0; j < k; ++j)
        family.logDensities(parameters.location[j], std::span<double>(logDensity).subspan(j * n, n));
    std::vector<double> logProportion(k);
    for (std::size_t j = 0; j < k; ++j)
        logProportion[j] = std::log(parameters.proportion[j]);
    Evaluation evaluation;
    evaluation.responsibility.resize(n * k);
    std::vector<double> terms(k);
    for (std::size_t i = 0; i < n; ++i) {
        double largest = -INFINITY;
        for (std::size_t j = 0; j < k; ++j) {
            terms[j] = logProportion[j] + logDensity[j * n + i];
            largest = std::max(largest, terms[j]);
        }
        double sum = 0;
        for (std::size_t j = 0; j < k; ++j)
            sum += (terms[j] = std::exp(terms[j] - largest));
        for (std::size_t j = 0; j < k; ++j)
            evaluation.responsibility[i * k + j] = terms[j] / sum;
        evaluation.logLikelihood += largest + std::log(sum);
    }
    return evaluation;
}

Parameters emPass(const ComponentFamily& family, const Parameters& parameters, const Evaluation& evaluation)
{
    const std::size_t k = parameters.location.size();
    const std::size_t n = family.grains();
    Parameters next = parameters;
    std::vector<double> weights(n);
    for (std::size_t j = 0; j < k; ++j) {
        double weight = 0;
        for (std::size_t i = 0; i < n; ++i)
            weight += (weights[i] = evaluation.responsibility[i * k + j]);
        next.proportion[j] = std::max(weight / static_cast<double>(n), kProportionFloor);
        if (const auto location = family.weightedLocation(weights))
            next.location[j] = family.bounded(*location);
    }
    return next;
}

// Newton's coordinates: the locations β_j, then the mixing logits α_a = ln(p_a / p_ref) of every
// component but the reference, the one of largest proportion (so that no logit is infinite).
struct Coordinates {
    std::size_t reference = 0;
    std::vector<std::size_t> others;
};

Coordinates coordinatesOf(const Parameters& parameters)
{
    Coordinates coordinates;
    const auto& p = parameters.proportion;
    coordinates.reference = static_cast<std::size_t>(std::max_element(p.begin(), p.end()) - p.begin());
    for (std::size_t j = 0; j < p.size(); ++j)
        if (j != coordinates.reference)
            coordinates.others.push_back(j);
    return coordinates;
}

// The gradient and the Hessian of ℓ in Newton's coordinates, from the per-grain identities
// ∂²ℓ_i = ∂²L_i / L_i - s_i s_iᵀ with L_i the mixture density of grain i and s_i its score. With
// d_ij = ∂ ln f_ij / ∂β_j and c_ij = ∂² ln f_ij / ∂β_j² the terms ∂²L_i / L_i sum to expressions
// of three sums per component:
//     ββ: Σ_i r_ij (d_ij² + c_ij) on the diagonal, 0 off it;
//     αβ: δ_aj Σ_i r_ia d_ia - p_a Σ_i r_ij d_ij;
//     αα: (δ_ab - p_b)(Σ_i r_ia - n p_a) - p_a (Σ_i r_ib - n p_b).
struct Derivatives {
    std::vector<double> gradient;
    SquareMatrix hessian;
};

Derivatives derivatives(const ComponentFamily& family, const Parameters& parameters, const Evaluation& evaluation,
                        const Coordinates& coordinates)
{
    const std::size_t k = parameters.location.size();
    const std::size_t n = family.grains();
    const std::size_t size = 2 * k - 1;
    const auto& p = parameters.proportion;
    const auto& others = coordinates.others;
    std::vector<double> first(k * n);
    std::vector<double> second(k * n);
    for (std::size_t j = 0; j < k; ++j)
        family.slopes(parameters.location[j], std::span<double>(first).subspan(j * n, n),
                      std::span<double>(second).subspan(j * n, n));
    std::vector<double> responsibility(k, 0.0);
    std::vector<double> weightedSlope(k, 0.0);
    std::vector<double> curvature(k, 0.0);
    std::vector<double> score(size);
    SquareMatrix outer(static_cast<int>(size));
    for (std::size_t i = 0; i < n; ++i) {
        const double* r = &evaluation.responsibility[i * k];
        for (std::size_t j = 0; j < k; ++j) {
            const double slope = first[j * n + i];
            score[j] = r[j] * slope;
            responsibility[j] += r[j];
            weightedSlope[j] += score[j];
            curvature[j] += r[j] * (slope * slope + second[j * n + i]);
        }
        for (std::size_t a = 0; a < others.size(); ++a)
            score[k + a] = r[others[a]] - p[others[a]];
        for (std::size_t u = 0; u < size; ++u)
            for (std::size_t v = 0; v <= u; ++v)
                outer.at(static_cast<int>(u), static_cast<int>(v)) += score[u] * score[v];
    }
    const double count = static_cast<double>(n);
    const auto secondOf = [&](std::size_t u, std::size_t v) {
        if (v < k)  // u >= v
            return u < k ? (u == v ? curvature[u] : 0.0)
                         : (others[u - k] == v ? weightedSlope[v] : 0.0) - p[others[u - k]] * weightedSlope[v];
        const std::size_t a = others[u - k];
        const std::size_t b = others[v - k];
        return ((a == b ? 1.0 : 0.0) - p[b]) * (responsibility[a] - count * p[a]) - p[a] * (responsibility[b] - count * p[b]);
    };
    Derivatives result{std::vector<double>(size), SquareMatrix(static_cast<int>(size))};
    for (std::size_t u = 0; u < size; ++u) {
        result.gradient[u] = u < k ? weightedSlope[u] : responsibility[others[u - k]] - count * p[others[u - k]];
        for (std::size_t v = 0; v <= u; ++v) {
            const double value = secondOf(u, v) - outer.at(static_cast<int>(u), static_cast<int>(v));
            result.hessian.at(static_cast<int>(u), static_cast<int>(v)) = value;
            result.hessian.at(static_cast<int>(v), static_cast<int>(u)) = value;
        }
    }
    return result;
}

SquareMatrix negated(SquareMatrix matrix)
{
    for (double& value : matrix.values)
        value = -value;
    return matrix;
}

// The parameters a step δ in Newton's coordinates leads to.
Parameters moved(const ComponentFamily& family, const Parameters& parameters, const Coordinates& coordinates,
                 const std::vector<double>& step, double length)
{
    const std::size_t k = parameters.location.size();
    Parameters next = parameters;
    for (std::size_t j = 0; j < k; ++j)
        next.location[j] = family.bounded(parameters.location[j] + length * step[j]);
    std::vector<double> logits(k, 0.0);
    for (std::size_t a = 0; a < coordinates.others.size(); ++a) {
        const std::size_t c = coordinates.others[a];
        logits[c] = std::log(parameters.proportion[c] / parameters.proportion[coordinates.reference]) + length * step[k + a];
    }
    const double largest = *std::max_element(logits.begin(), logits.end());
    double sum = 0;
    for (double& logit : logits)
        sum += (logit = std::exp(logit - largest));
    for (std::size_t j = 0; j < k; ++j)
        next.proportion[j] = std::max(logits[j] / sum, kProportionFloor);
    return next;
}

struct Climb {
    Parameters parameters;
    Evaluation evaluation;
};

// The Newton direction (-H)⁻¹g; where -H is not positive definite (on a ridge where components
// coincide or one holds no grain) the Levenberg–Marquardt direction (-H + λI)⁻¹g with the
// smallest λ, of a ladder of tenfold steps, that makes it so: still uphill, and Newton-like in
// the directions the likelihood curves in.
std::optional<std::vector<double>> climbingDirection(const Derivatives& d)
{
    SquareMatrix information = negated(d.hessian);
    double scale = 0;
    for (int u = 0; u < information.size; ++u)
        scale = std::max(scale, std::fabs(information.at(u, u)));
    double shift = 0;
    for (int attempt = 0; attempt < kMostDampings; ++attempt) {
        SquareMatrix damped = information;
        for (int u = 0; u < damped.size; ++u)
            damped.at(u, u) += shift;
        if (auto direction = solvePositiveDefinite(damped, d.gradient))
            return direction;
        shift = shift > 0 ? 10 * shift : kFirstDamping * (1 + scale);
    }
    return std::nullopt;
}

// One Newton step with step halving; false when it cannot be taken or when the maximum is reached.
bool newtonStep(const ComponentFamily& family, Climb& climb, bool& converged)
{
    const Coordinates coordinates = coordinatesOf(climb.parameters);
    const Derivatives d = derivatives(family, climb.parameters, climb.evaluation, coordinates);
    const auto step = climbingDirection(d);
    if (!step)
        return false;
    double decrement = 0;
    for (std::size_t u = 0; u < step->size(); ++u)
        decrement += d.gradient[u] * (*step)[u];
    if (decrement < kNewtonDecrement) {
        converged = true;
        return true;
    }
    double length = 1;
    for (int halving = 0; halving < kMostHalvings; ++halving, length /= 2) {
        Parameters next = moved(family, climb.parameters, coordinates, *step, length);
        Evaluation evaluation = evaluate(family, next);
        if (evaluation.logLikelihood >= climb.evaluation.logLikelihood) {
            climb = {std::move(next), std::move(evaluation)};
            return true;
        }
    }
    return false;
}

Climb climbFrom(const ComponentFamily& family, Parameters start)
{
    Climb climb{start, evaluate(family, start)};
    auto emStep = [&] {
        climb.parameters = emPass(family, climb.parameters, climb.evaluation);
        climb.evaluation = evaluate(family, climb.parameters);
    };
    for (int pass = 0; pass < kWarmUpPasses; ++pass)
        emStep();
    bool converged = false;
    for (int step = 0; step < kMostNewtonSteps && !converged; ++step) {
        if (newtonStep(family, climb, converged))
            continue;
        const double before = climb.evaluation.logLikelihood;
        for (int pass = 0; pass < kPassesInsteadOfNewton; ++pass)
            emStep();
        converged = climb.evaluation.logLikelihood - before < kStalledGain;
    }
    return climb;
}

// Starts for k components: the locations at k quantiles of the grains' estimates, spread over all
// of them, over their middle, and over their middle half; equal proportions.
std::vector<Parameters> startsFor(const ComponentFamily& family, std::size_t k)
{
    const std::vector<double>& z = family.sortedEstimates();
    const auto quantile = [&](double fraction) {
        return z[static_cast<std::size_t>(std::lround(fraction * static_cast<double>(z.size() - 1)))];
    };
    std::vector<Parameters> starts;
    for (const double margin : {0.05, 0.5 / static_cast<double>(k), 0.25}) {
        Parameters start{std::vector<double>(k), std::vector<double>(k, 1.0 / static_cast<double>(k))};
        double previous = -INFINITY;
        for (std::size_t j = 0; j < k; ++j) {
            const double fraction = k == 1 ? 0.5 : margin + (1 - 2 * margin) * static_cast<double>(j) / static_cast<double>(k - 1);
            const double location = std::max(quantile(fraction), previous + kStartGap);
            start.location[j] = family.bounded(location);
            previous = location;
        }
        starts.push_back(std::move(start));
    }
    return starts;
}

// The previous maximum with one of its components split in two, each with half its proportion:
// one start per component. These start next to the previous maximum, so that k + 1 components do
// not end below k where the quantile starts find a lower maximum.
std::vector<Parameters> splitsOf(const ComponentFamily& family, const Parameters& previous)
{
    std::vector<Parameters> starts;
    for (std::size_t j = 0; j < previous.location.size(); ++j) {
        Parameters start = previous;
        start.location[j] = family.bounded(previous.location[j] - kSplit);
        start.location.push_back(family.bounded(previous.location[j] + kSplit));
        start.proportion[j] /= 2;
        start.proportion.push_back(start.proportion[j]);
        starts.push_back(std::move(start));
    }
    return starts;
}

// Standard errors from the inverse observed information; the proportions' by the delta method,
// ∂p_j / ∂α_a = p_j (δ_ja - p_a).
MixtureMaximum maximumOf(const ComponentFamily& family, const Climb& best)
{
    const std::size_t k = best.parameters.location.size();
    MixtureMaximum maximum{best.parameters.location, best.parameters.proportion, best.evaluation.logLikelihood,
                           std::vector<std::optional<double>>(k), std::vector<std::optional<double>>(k)};
    const Coordinates coordinates = coordinatesOf(best.parameters);
    const Derivatives d = derivatives(family, best.parameters, best.evaluation, coordinates);
    const auto covariance = invertPositiveDefinite(negated(d.hessian));
    if (!covariance)
        return maximum;
    const auto& p = best.parameters.proportion;
    for (std::size_t j = 0; j < k; ++j) {
        maximum.locationSE[j] = std::sqrt(covariance->at(static_cast<int>(j), static_cast<int>(j)));
        double variance = 0;
        for (std::size_t a = 0; a < coordinates.others.size(); ++a)
            for (std::size_t b = 0; b < coordinates.others.size(); ++b) {
                const std::size_t ca = coordinates.others[a];
                const std::size_t cb = coordinates.others[b];
                const double da = p[j] * ((j == ca ? 1.0 : 0.0) - p[ca]);
                const double db = p[j] * ((j == cb ? 1.0 : 0.0) - p[cb]);
                variance += da * db * covariance->at(static_cast<int>(k + a), static_cast<int>(k + b));
            }
        maximum.proportionSE[j] = std::sqrt(std::max(variance, 0.0));
    }
    return maximum;
}

}  // namespace

std::vector<MixtureMaximum> climbMixtures(const ComponentFamily& family, std::size_t most)
{
    std::vector<MixtureMaximum> maxima;
    std::optional<Climb> previous;
    for (std::size_t k = 1; k <= most; ++k) {
        std::vector<Parameters> starts = startsFor(family, k);
        if (previous)
            for (Parameters& split : splitsOf(family, previous->parameters))
                starts.push_back(std::move(split));
        std::optional<Climb> best;
        for (Parameters& start : starts) {
            Climb climb = climbFrom(family, std::move(start));
            if (!best || climb.evaluation.logLikelihood > best->evaluation.logLikelihood)
                best = std::move(climb);
        }
        maxima.push_back(maximumOf(family, *best));
        previous = std::move(best);
    }
    return maxima;
}

double mixtureBic(double logLikelihood, std::size_t components, std::size_t grains)
{
    return -2 * logLikelihood + static_cast<double>(2 * components - 1) * std::log(static_cast<double>(grains));
}

std::optional<std::string> componentCountProblem(int components, std::size_t grains, const std::string& grainsNoun)
{
    if (components < 1 || components > kMostMixtureComponents)
        return "the number of components must be from 1 to " + std::to_string(kMostMixtureComponents) + ", not "
            + std::to_string(components);
    if (static_cast<std::size_t>(components) > grains)
        return std::to_string(components) + " components need at least as many " + grainsNoun + ", not "
            + std::to_string(grains);
    return std::nullopt;
}

}  // namespace kelvara
