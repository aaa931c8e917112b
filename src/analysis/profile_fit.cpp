#include "analysis/profile_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/convergence.h"
#include "analysis/fit_axis.h"
#include "analysis/mode_covariance.h"
#include "analysis/nelder_mead.h"
#include "analysis/profile_parameters.h"
#include "analysis/scenario_likelihood.h"

namespace kelvara {
namespace {

// σ where a search starts: a typical spread of a detrital sample's single-grain ratios.
constexpr double kStartDispersion = 0.2;

// The log posterior (flat priors: the log-likelihood within the limits) of coordinates.
class LogPosterior {
public:
    LogPosterior(const ScenarioLikelihood& likelihood, const ProfileParameters& parameters)
        : m_likelihood(likelihood), m_parameters(parameters), m_nodeAges(parameters.nodes())
    {
    }

    double operator()(std::span<const double> coordinates)
    {
        if (!m_parameters.decode(coordinates, m_nodeAges))
            return -std::numeric_limits<double>::infinity();
        m_parameters.modelAges(m_nodeAges, m_modelAges);
        return m_likelihood.logLikelihood(m_modelAges, ProfileParameters::sigmaOf(coordinates));
    }

private:
    ScenarioLikelihood m_likelihood;
    const ProfileParameters& m_parameters;
    std::vector<double> m_nodeAges;
    std::array<double, kSyntheticGrains> m_modelAges{};
};

// The natural size of a move in each coordinate: a twentieth of the axis for a rise, 0.1 for σ.
std::vector<double> unitsOf(const ProfileParameters& parameters)
{
    std::vector<double> units(parameters.dimension(), (parameters.axis().old - parameters.axis().young) / 20);
    units.back() = 0.1;
    return units;
}

// The simplex search for the maximum from a start, in coordinates measured in units; run twice,
// the second time from the first's end, so that a simplex that collapsed early starts afresh.
std::vector<double> climb(LogPosterior& posterior, std::vector<double> start, const std::vector<double>& units)
{
    const auto objective = [&](const std::vector<double>& scaled) {
        std::vector<double> coordinates(scaled.size());
        for (std::size_t d = 0; d < scaled.size(); ++d)
            coordinates[d] = scaled[d] * units[d];
        return -posterior(coordinates);
    };
    for (std::size_t d = 0; d < start.size(); ++d)
        start[d] /= units[d];
    for (int pass = 0; pass < 2; ++pass)
        start = minimizeNelderMead(objective, start, 0.5, 1e-8).point;
    for (std::size_t d = 0; d < start.size(); ++d)
        start[d] *= units[d];
    return start;
}

// Node ages spread evenly between the 10 % and 90 % measured ages, bottom to top, and the locked
// ones kept: where a search starts when the drawn profile is far from the sample.
std::vector<double> spreadOverAges(const ProfileParameters& parameters, std::vector<double> ages)
{
    if (ages.empty())
        return parameters.startAges();
    std::sort(ages.begin(), ages.end());
    const auto at = [&ages](double share) { return ages[static_cast<std::size_t>(share * static_cast<double>(ages.size() - 1))]; };
    const double low = std::max(at(0.1), parameters.axis().young);
    const double high = std::min(at(0.9), parameters.axis().old);
    std::vector<double> nodeAges;
    const std::size_t nodes = parameters.nodes();
    for (std::size_t node = 0; node < nodes; ++node)
        nodeAges.push_back(parameters.locked(node) ? parameters.startAges()[node]
                                                   : low + (high - low) * static_cast<double>(node) / static_cast<double>(nodes - 1));
    return nodeAges;
}

// The mode with every coordinate at least two steps above 0, where the differences that give the
// covariance stay within the limits: a maximum often lies where a rise is 0.
std::vector<double> insideTheLimits(LogPosterior& posterior, const std::vector<double>& mode,
                                    const std::vector<double>& steps)
{
    std::vector<double> inside = mode;
    for (std::size_t d = 0; d < mode.size(); ++d)
        inside[d] = std::max(mode[d], 2 * steps[d]);
    return std::isfinite(posterior(inside)) ? inside : mode;
}

Band bandOfValues(std::vector<double> values)
{
    return bandOf(std::move(values)).value_or(Band{});
}

PosteriorDraws decodedDraws(const ChainDraws& chains, const ProfileParameters& parameters)
{
    PosteriorDraws draws;
    draws.chains = chains.chains;
    draws.steps = chains.steps;
    draws.nodes = parameters.nodes();
    std::vector<double> nodeAges(parameters.nodes());
    for (int chain = 0; chain < chains.chains; ++chain)
        for (int step = 0; step < chains.steps; ++step) {
            const auto point = chains.point(chain, step);
            static_cast<void>(parameters.decode(point, nodeAges));
            draws.nodeAges.insert(draws.nodeAges.end(), nodeAges.begin(), nodeAges.end());
            draws.sigma.push_back(ProfileParameters::sigmaOf(point));
        }
    draws.logLikelihood = chains.logDensity;
    return draws;
}

// One quantity's chains, chains[c][s], from a value of each draw.
template <class Value>
std::vector<std::vector<double>> chainsOf(const PosteriorDraws& draws, Value value)
{
    std::vector<std::vector<double>> chains(static_cast<std::size_t>(draws.chains));
    for (std::size_t draw = 0; draw < draws.count(); ++draw)
        chains[draw / static_cast<std::size_t>(draws.steps)].push_back(value(draw));
    return chains;
}

void summarize(ProfileFit& fit, const ProfileParameters& parameters)
{
    const PosteriorDraws& draws = fit.draws;
    const auto record = [&fit](const std::vector<std::vector<double>>& chains) {
        fit.rhatMax = std::max(fit.rhatMax, rankNormalizedSplitRhat(chains));
        fit.essMin = std::min(fit.essMin, bulkEffectiveSampleSize(chains));
    };
    fit.essMin = std::numeric_limits<double>::infinity();
    for (std::size_t node = 0; node < draws.nodes; ++node) {
        const auto chains = chainsOf(draws, [&](std::size_t draw) { return draws.ages(draw)[node]; });
        std::vector<double> pooled;
        for (const auto& chain : chains)
            pooled.insert(pooled.end(), chain.begin(), chain.end());
        fit.ageBands.push_back(bandOfValues(std::move(pooled)));
        if (!parameters.locked(node))
            record(chains);
    }
    fit.sigmaBand = bandOfValues(draws.sigma);
    record(chainsOf(draws, [&](std::size_t draw) { return draws.sigma[draw]; }));
}

PredictiveCheck checkFit(const PeakData& data, const ScenarioLikelihood& likelihood, const ProfileParameters& parameters,
                         const PosteriorDraws& draws, std::uint64_t seed)
{
    std::vector<ModelDraw> modelDraws;
    const std::size_t count = std::min<std::size_t>(kPredictiveDraws, draws.count());
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t draw = k * draws.count() / count;
        ModelDraw model{std::vector<double>(kSyntheticGrains), draws.sigma[draw]};
        parameters.modelAges(draws.ages(draw), std::span<double, kSyntheticGrains>(model.ages));
        modelDraws.push_back(std::move(model));
    }
    return predictiveCheck(data, likelihood.scale(), modelDraws, seed);
}

}  // namespace

Result<ProfileFit> fitProfile(const PeakData& data, const ProfileFitRequest& request)
{
    const auto likelihood = ScenarioLikelihood::make(data);
    if (!likelihood)
        return likelihood.error();
    const std::vector<double> measured = measuredAgesOf(data);
    const FitAxis fitAxis = axisCovering(request.axis, measured);
    const ProfileParameters parameters(request.model, request.axis, fitAxis.axis, request.locked);

    ProfileFit fit;
    fit.axis = fitAxis.axis;
    if (fitAxis.notice)
        fit.notices.push_back(*fitAxis.notice);
    for (const std::size_t node : parameters.unconstrainedNodes())
        fit.unconstrained.push_back(node);

    LogPosterior posterior(likelihood.value(), parameters);
    const std::vector<double> units = unitsOf(parameters);
    std::vector<double> mode;
    double best = -std::numeric_limits<double>::infinity();
    for (const auto& start : {parameters.startAges(), spreadOverAges(parameters, measured)}) {
        const auto coordinates = parameters.encode(start, kStartDispersion);
        if (!std::isfinite(posterior(coordinates)))
            continue;
        auto climbed = climb(posterior, coordinates, units);
        if (const double value = posterior(climbed); value > best) {
            best = value;
            mode = std::move(climbed);
        }
    }
    if (mode.empty())
        return LoadError{"", 0, "the sample is impossible under the drawn profile and under one spread over its "
                                "ages: nothing to start the fit from"};

    const ChainSettings settings{request.chains, request.steps, request.steps, request.seed, request.threads};
    std::vector<double> steps;
    for (const double unit : units)
        steps.push_back(unit * 1e-2);
    const SquareMatrix covariance = modeCovariance([&posterior](std::span<const double> x) { return posterior(x); },
                                                   insideTheLimits(posterior, mode, steps), steps);
    const auto chains = runChains([&] { return LogDensity(LogPosterior(likelihood.value(), parameters)); }, mode,
                                  covariance, settings, request.control);
    if (!chains)
        return chains.error();
    fit.draws = decodedDraws(chains.value(), parameters);
    fit.acceptance = chains.value().acceptance;

    // A chain may have passed a point above the simplex search's maximum.
    const auto bestDraw = static_cast<std::size_t>(
        std::max_element(fit.draws.logLikelihood.begin(), fit.draws.logLikelihood.end()) - fit.draws.logLikelihood.begin());
    if (fit.draws.logLikelihood[bestDraw] > best) {
        const auto steps = static_cast<std::size_t>(request.steps);
        const auto point = chains.value().point(static_cast<int>(bestDraw / steps), static_cast<int>(bestDraw % steps));
        mode.assign(point.begin(), point.end());
    }
    fit.bestAges.resize(parameters.nodes());
    static_cast<void>(parameters.decode(mode, fit.bestAges));
    fit.bestSigma = ProfileParameters::sigmaOf(mode);
    fit.logLikelihood = posterior(mode);

    summarize(fit, parameters);
    fit.check = checkFit(data, likelihood.value(), parameters, fit.draws, request.seed);
    return fit;
}

}  // namespace kelvara
