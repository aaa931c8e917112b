#include "analysis/binomial_mixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/information_matrix.h"

namespace kelvara {
namespace {

// Keeps ln θ and ln(1 - θ) finite when a component holds only grains without one kind of track.
constexpr double kShareFloor = 1e-12;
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

// The grains with tracks, with what every evaluation of the likelihood needs.
struct CountData {
    std::vector<double> ns;
    std::vector<double> ni;
    std::vector<double> total;
    std::vector<double> logBinomial;
    // ln((Ns + 0.5) / (Ni + 0.5)), sorted: where the starts are taken from.
    std::vector<double> sortedLogRatios;
};

CountData countData(std::span<const TrackCounts> grains)
{
    CountData data;
    for (const TrackCounts& grain : grains) {
        if (grain.ns + grain.ni < 1)
            continue;
        const double m = grain.ns + grain.ni;
        data.ns.push_back(grain.ns);
        data.ni.push_back(grain.ni);
        data.total.push_back(m);
        data.logBinomial.push_back(std::lgamma(m + 1) - std::lgamma(grain.ns + 1) - std::lgamma(grain.ni + 1));
        data.sortedLogRatios.push_back(std::log((grain.ns + 0.5) / (grain.ni + 0.5)));
    }
    std::sort(data.sortedLogRatios.begin(), data.sortedLogRatios.end());
    return data;
}

struct Parameters {
    std::vector<double> theta;
    std::vector<double> proportion;
};

// ℓ and the responsibilities r_ij = p_j f_ij / Σ_l p_l f_il, grain by grain (k per grain).
struct Evaluation {
    double logLikelihood = 0;
    std::vector<double> responsibility;
};

Evaluation evaluate(const CountData& data, const Parameters& parameters)
{
    const std::size_t k = parameters.theta.size();
    std::vector<double> logTheta(k);
    std::vector<double> logRest(k);
    std::vector<double> logProportion(k);
    for (std::size_t j = 0; j < k; ++j) {
        logTheta[j] = std::log(parameters.theta[j]);
        logRest[j] = std::log1p(-parameters.theta[j]);
        logProportion[j] = std::log(parameters.proportion[j]);
    }
    Evaluation evaluation;
    evaluation.responsibility.resize(data.ns.size() * k);
    std::vector<double> terms(k);
    for (std::size_t i = 0; i < data.ns.size(); ++i) {
        double largest = -INFINITY;
        for (std::size_t j = 0; j < k; ++j) {
            terms[j] = logProportion[j] + data.ns[i] * logTheta[j] + data.ni[i] * logRest[j];
            largest = std::max(largest, terms[j]);
        }
        double sum = 0;
        for (std::size_t j = 0; j < k; ++j)
            sum += (terms[j] = std::exp(terms[j] - largest));
        for (std::size_t j = 0; j < k; ++j)
            evaluation.responsibility[i * k + j] = terms[j] / sum;
        evaluation.logLikelihood += largest + std::log(sum) + data.logBinomial[i];
    }
    return evaluation;
}

double clampShare(double theta)
{
    return std::clamp(theta, kShareFloor, 1 - kShareFloor);
}

Parameters emPass(const CountData& data, const Parameters& parameters, const Evaluation& evaluation)
{
    const std::size_t k = parameters.theta.size();
    Parameters next = parameters;
    for (std::size_t j = 0; j < k; ++j) {
        double weight = 0;
        double spontaneous = 0;
        double tracks = 0;
        for (std::size_t i = 0; i < data.ns.size(); ++i) {
            const double r = evaluation.responsibility[i * k + j];
            weight += r;
            spontaneous += r * data.ns[i];
            tracks += r * data.total[i];
        }
        next.proportion[j] = std::max(weight / static_cast<double>(data.ns.size()), kProportionFloor);
        if (tracks > 0)
            next.theta[j] = clampShare(spontaneous / tracks);
    }
    return next;
}

// Newton's coordinates: the log ratios β_j, then the mixing logits α_a = ln(p_a / p_ref) of every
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
// d_ij = Ns_i - m_i θ_j the terms ∂²L_i / L_i sum to expressions of three sums per component:
//     ββ: Σ_i r_ij (d_ij² - m_i θ_j (1 - θ_j)) on the diagonal, 0 off it;
//     αβ: δ_aj Σ_i r_ia d_ia - p_a Σ_i r_ij d_ij;
//     αα: (δ_ab - p_b)(Σ_i r_ia - n p_a) - p_a (Σ_i r_ib - n p_b).
struct Derivatives {
    std::vector<double> gradient;
    SquareMatrix hessian;
};

Derivatives derivatives(const CountData& data, const Parameters& parameters, const Evaluation& evaluation,
                        const Coordinates& coordinates)
{
    const std::size_t k = parameters.theta.size();
    const std::size_t size = 2 * k - 1;
    const auto& p = parameters.proportion;
    const auto& theta = parameters.theta;
    const auto& others = coordinates.others;
    std::vector<double> responsibility(k, 0.0);
    std::vector<double> weightedDeviation(k, 0.0);
    std::vector<double> curvature(k, 0.0);
    std::vector<double> score(size);
    SquareMatrix outer(static_cast<int>(size));
    for (std::size_t i = 0; i < data.ns.size(); ++i) {
        const double* r = &evaluation.responsibility[i * k];
        for (std::size_t j = 0; j < k; ++j) {
            const double deviation = data.ns[i] - data.total[i] * theta[j];
            score[j] = r[j] * deviation;
            responsibility[j] += r[j];
            weightedDeviation[j] += score[j];
            curvature[j] += r[j] * (deviation * deviation - data.total[i] * theta[j] * (1 - theta[j]));
        }
        for (std::size_t a = 0; a < others.size(); ++a)
            score[k + a] = r[others[a]] - p[others[a]];
        for (std::size_t u = 0; u < size; ++u)
            for (std::size_t v = 0; v <= u; ++v)
                outer.at(static_cast<int>(u), static_cast<int>(v)) += score[u] * score[v];
    }
    const double n = static_cast<double>(data.ns.size());
    const auto second = [&](std::size_t u, std::size_t v) {
        if (v < k)  // u >= v
            return u < k ? (u == v ? curvature[u] : 0.0)
                         : (others[u - k] == v ? weightedDeviation[v] : 0.0) - p[others[u - k]] * weightedDeviation[v];
        const std::size_t a = others[u - k];
        const std::size_t b = others[v - k];
        return ((a == b ? 1.0 : 0.0) - p[b]) * (responsibility[a] - n * p[a]) - p[a] * (responsibility[b] - n * p[b]);
    };
    Derivatives result{std::vector<double>(size), SquareMatrix(static_cast<int>(size))};
    for (std::size_t u = 0; u < size; ++u) {
        result.gradient[u] = u < k ? weightedDeviation[u] : responsibility[others[u - k]] - n * p[others[u - k]];
        for (std::size_t v = 0; v <= u; ++v) {
            const double value = second(u, v) - outer.at(static_cast<int>(u), static_cast<int>(v));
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
Parameters moved(const Parameters& parameters, const Coordinates& coordinates, const std::vector<double>& step,
                 double length)
{
    const std::size_t k = parameters.theta.size();
    Parameters next = parameters;
    for (std::size_t j = 0; j < k; ++j) {
        const double beta = std::log(parameters.theta[j] / (1 - parameters.theta[j])) + length * step[j];
        next.theta[j] = clampShare(1 / (1 + std::exp(-beta)));
    }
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
bool newtonStep(const CountData& data, Climb& climb, bool& converged)
{
    const Coordinates coordinates = coordinatesOf(climb.parameters);
    const Derivatives d = derivatives(data, climb.parameters, climb.evaluation, coordinates);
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
        Parameters next = moved(climb.parameters, coordinates, *step, length);
        Evaluation evaluation = evaluate(data, next);
        if (evaluation.logLikelihood >= climb.evaluation.logLikelihood) {
            climb = {std::move(next), std::move(evaluation)};
            return true;
        }
    }
    return false;
}

Climb climbFrom(const CountData& data, Parameters start)
{
    Climb climb{start, evaluate(data, start)};
    auto emStep = [&] {
        climb.parameters = emPass(data, climb.parameters, climb.evaluation);
        climb.evaluation = evaluate(data, climb.parameters);
    };
    for (int pass = 0; pass < kWarmUpPasses; ++pass)
        emStep();
    bool converged = false;
    for (int step = 0; step < kMostNewtonSteps && !converged; ++step) {
        if (newtonStep(data, climb, converged))
            continue;
        const double before = climb.evaluation.logLikelihood;
        for (int pass = 0; pass < kPassesInsteadOfNewton; ++pass)
            emStep();
        converged = climb.evaluation.logLikelihood - before < kStalledGain;
    }
    return climb;
}

// Starts for k components: the log ratios at k quantiles of the grains', spread over all of
// them, over their middle, and over their middle half; equal proportions.
std::vector<Parameters> startsFor(const CountData& data, std::size_t k)
{
    const std::vector<double>& z = data.sortedLogRatios;
    const auto quantile = [&](double fraction) {
        return z[static_cast<std::size_t>(std::lround(fraction * static_cast<double>(z.size() - 1)))];
    };
    std::vector<Parameters> starts;
    for (const double margin : {0.05, 0.5 / static_cast<double>(k), 0.25}) {
        Parameters start{std::vector<double>(k), std::vector<double>(k, 1.0 / static_cast<double>(k))};
        double previous = -INFINITY;
        for (std::size_t j = 0; j < k; ++j) {
            const double fraction = k == 1 ? 0.5 : margin + (1 - 2 * margin) * static_cast<double>(j) / static_cast<double>(k - 1);
            // Components that start alike stay alike under EM: keep them apart.
            const double logRatio = std::max(quantile(fraction), previous + 0.05);
            start.theta[j] = clampShare(1 / (1 + std::exp(-logRatio)));
            previous = logRatio;
        }
        starts.push_back(std::move(start));
    }
    return starts;
}

// Standard errors from the inverse observed information; the proportions' by the delta method,
// ∂p_j / ∂α_a = p_j (δ_ja - p_a).
void addStandardErrors(const CountData& data, const Climb& best, std::vector<MixtureComponent>& components)
{
    const Coordinates coordinates = coordinatesOf(best.parameters);
    const Derivatives d = derivatives(data, best.parameters, best.evaluation, coordinates);
    const auto covariance = invertPositiveDefinite(negated(d.hessian));
    if (!covariance)
        return;
    const std::size_t k = components.size();
    const auto& p = best.parameters.proportion;
    for (std::size_t j = 0; j < k; ++j) {
        components[j].logRatioSE = std::sqrt(covariance->at(static_cast<int>(j), static_cast<int>(j)));
        double variance = 0;
        for (std::size_t a = 0; a < coordinates.others.size(); ++a)
            for (std::size_t b = 0; b < coordinates.others.size(); ++b) {
                const std::size_t ca = coordinates.others[a];
                const std::size_t cb = coordinates.others[b];
                const double da = p[j] * ((j == ca ? 1.0 : 0.0) - p[ca]);
                const double db = p[j] * ((j == cb ? 1.0 : 0.0) - p[cb]);
                variance += da * db * covariance->at(static_cast<int>(k + a), static_cast<int>(k + b));
            }
        components[j].proportionSE = std::sqrt(std::max(variance, 0.0));
    }
}

// The previous fit with one of its components split in two, ±kSplit apart in log ratio, each
// with half its proportion: one start per component. These start next to the previous maximum,
// so that k + 1 components do not end below k where the quantile starts find a lower maximum.
constexpr double kSplit = 0.1;

std::vector<Parameters> splitsOf(const Parameters& previous)
{
    std::vector<Parameters> starts;
    for (std::size_t j = 0; j < previous.theta.size(); ++j) {
        Parameters start = previous;
        const double beta = std::log(previous.theta[j] / (1 - previous.theta[j]));
        start.theta[j] = clampShare(1 / (1 + std::exp(-(beta - kSplit))));
        start.theta.push_back(clampShare(1 / (1 + std::exp(-(beta + kSplit)))));
        start.proportion[j] /= 2;
        start.proportion.push_back(start.proportion[j]);
        starts.push_back(std::move(start));
    }
    return starts;
}

BinomialMixture mixtureOf(const CountData& data, const Climb& best)
{
    const std::size_t k = best.parameters.theta.size();
    BinomialMixture mixture;
    mixture.grains = static_cast<int>(data.ns.size());
    mixture.logLikelihood = best.evaluation.logLikelihood;
    mixture.bic = -2 * mixture.logLikelihood + static_cast<double>(2 * k - 1) * std::log(static_cast<double>(mixture.grains));
    for (std::size_t j = 0; j < k; ++j) {
        const double theta = best.parameters.theta[j];
        mixture.components.push_back({theta, std::log(theta / (1 - theta)), best.parameters.proportion[j], {}, {}});
    }
    addStandardErrors(data, best, mixture.components);
    std::sort(mixture.components.begin(), mixture.components.end(),
              [](const MixtureComponent& a, const MixtureComponent& b) { return a.theta < b.theta; });
    return mixture;
}

// The fits of 1 to `most` components, each k from the quantile starts and the splits of the
// maximum of k - 1.
std::vector<BinomialMixture> fitsUpTo(const CountData& data, std::size_t most)
{
    std::vector<BinomialMixture> fits;
    std::optional<Climb> previous;
    for (std::size_t k = 1; k <= most; ++k) {
        std::vector<Parameters> starts = startsFor(data, k);
        if (previous)
            for (Parameters& split : splitsOf(previous->parameters))
                starts.push_back(std::move(split));
        std::optional<Climb> best;
        for (Parameters& start : starts) {
            Climb climb = climbFrom(data, std::move(start));
            if (!best || climb.evaluation.logLikelihood > best->evaluation.logLikelihood)
                best = std::move(climb);
        }
        fits.push_back(mixtureOf(data, *best));
        previous = std::move(best);
    }
    return fits;
}

LoadError refusal(std::string reason)
{
    return LoadError{"", 0, std::move(reason)};
}

// Why the grains cannot be fitted at all, or nothing.
std::optional<LoadError> unusable(const CountData& data)
{
    if (data.ns.empty())
        return refusal("no grain has a track");
    double induced = 0;
    for (const double ni : data.ni)
        induced += ni;
    if (!(induced > 0))
        return refusal("no grain has an induced track");
    return std::nullopt;
}

}  // namespace

Result<BinomialMixture> fitBinomialMixture(std::span<const TrackCounts> grains, int components)
{
    if (components < 1 || components > kMostMixtureComponents)
        return refusal("the number of components must be from 1 to " + std::to_string(kMostMixtureComponents)
                       + ", not " + std::to_string(components));
    const CountData data = countData(grains);
    if (auto error = unusable(data))
        return *error;
    if (static_cast<std::size_t>(components) > data.ns.size())
        return refusal(std::to_string(components) + " components need at least as many grains with tracks, not "
                       + std::to_string(data.ns.size()));
    return fitsUpTo(data, static_cast<std::size_t>(components)).back();
}

Result<MixtureChoice> chooseBinomialMixture(std::span<const TrackCounts> grains)
{
    const CountData data = countData(grains);
    if (auto error = unusable(data))
        return *error;
    // Past the number of grains the larger fits are not tried.
    MixtureChoice choice{fitsUpTo(data, std::min<std::size_t>(kMostMixtureComponents, data.ns.size())), 0};
    for (std::size_t k = 1; k < choice.fits.size(); ++k)
        if (choice.fits[k].bic < choice.best().bic)
            choice.chosen = k;
    return choice;
}

Result<std::vector<AgePeak>> mixturePeaks(const BinomialMixture& mixture, const AgeEquation& equation, double LambdaD)
{
    std::vector<AgePeak> peaks;
    for (const MixtureComponent& component : mixture.components) {
        const auto peak = agePeak(component.logRatio, component.logRatioSE, component.proportion,
                                  component.proportionSE, equation, LambdaD);
        if (!peak)
            return refusal("a component of share " + std::to_string(component.theta) + " has no age");
        peaks.push_back(*peak);
    }
    return peaks;
}

}  // namespace kelvara
