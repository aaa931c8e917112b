/*
 * Fits an age profile and, optionally, an elevation curve to a detrital sample. fitProfile first
 * rejects requests that cannot be fitted. It then builds the likelihood and the map between curve
 * nodes and coordinates (ProfileParameters), and climbs by simplex search from one or two starts
 * to a mode. From the covariance at that mode it runs the chains. The chains' points are decoded
 * into node ages, elevation percents and σ, and the fit is summarized as bands, R̂ and ESS, the
 * best curves and a predictive check. LogPosterior keeps scratch state, so every chain is given an
 * object of its own.
 */
#include "analysis/profile_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/convergence.h"
#include "analysis/fit_axis.h"
#include "analysis/mode_covariance.h"
#include "analysis/nelder_mead.h"
#include "analysis/scenario_likelihood.h"
#include "platform/count_limits.h"

namespace kelvara {
namespace {

// σ where a search starts: a typical spread of a detrital sample's single-grain ratios.
constexpr double kStartDispersion = 0.2;

// The log posterior (flat priors: the log-likelihood of the sample and the bedrock ages within the
// limits) of coordinates.
class LogPosterior {
public:
    // m_nodes begins as the drawn curves with σ 0 and serves only as reused storage that each call
    // decodes into.
    LogPosterior(const ScenarioLikelihood& likelihood, const BedrockLikelihood& bedrock,
                 const ProfileParameters& parameters)
        : m_likelihood(likelihood), m_bedrock(bedrock), m_parameters(parameters), m_nodes(parameters.start(0))
    {
    }

    // This call is not const because it overwrites m_nodes and m_modelAges; concurrent chains must
    // each call their own object.
    double operator()(std::span<const double> coordinates)
    {
        // Coordinates that decode rejects get a log posterior of -infinity; the simplex objective
        // turns this into +infinity.
        if (!m_parameters.decode(coordinates, m_nodes))
            return -std::numeric_limits<double>::infinity();
        m_parameters.modelAges(m_nodes.ages, m_nodes.elevation, m_modelAges);
        return m_likelihood.logLikelihood(m_modelAges, m_nodes.sigma) + m_bedrock.logLikelihood(m_nodes.ages);
    }

private:
    // The likelihood is held as a copy, but bedrock and parameters are references, which must
    // outlive this object; in fitProfile they are locals that do.
    ScenarioLikelihood m_likelihood;
    const BedrockLikelihood& m_bedrock;
    const ProfileParameters& m_parameters;
    CurveNodes m_nodes;
    std::array<double, kSyntheticGrains> m_modelAges{};
};

// The natural size of a move in each coordinate: a twentieth of its curve's range for a rise, 0.1 for σ.
std::vector<double> unitsOf(const ProfileParameters& parameters)
{
    // Units come in the order profile nodes, elevation nodes, σ. climb and the steps in fitProfile
    // pair them index by index with encode's coordinates. A curve from 0 to 100 gives a unit of 5.
    std::vector<double> units;
    for (const RisingNodes* curve : {&parameters.profile(), &parameters.elevation()})
        units.insert(units.end(), curve->freeNodes(), (curve->high() - curve->low()) / 20);
    units.push_back(0.1);
    return units;
}

// The simplex search for the maximum from a start, in coordinates measured in units; run twice,
// the second time from the first's end, so that a simplex that collapsed early starts afresh.
std::vector<double> climb(LogPosterior& posterior, std::vector<double> start, const std::vector<double>& units)
{
    // The value is negated because the simplex search minimizes.
    const auto objective = [&](const std::vector<double>& scaled) {
        std::vector<double> coordinates(scaled.size());
        for (std::size_t d = 0; d < scaled.size(); ++d)
            coordinates[d] = scaled[d] * units[d];
        return -posterior(coordinates);
    };
    // In scaled coordinates the simplex step of 0.5 is half a unit, so a unit of 5 gives a first
    // move of 2.5.
    for (std::size_t d = 0; d < start.size(); ++d)
        start[d] /= units[d];
    // Each pass stops at a spread of 1e-8 or at the default evaluation limit.
    for (int pass = 0; pass < 2; ++pass)
        start = minimizeNelderMead(objective, start, 0.5, 1e-8).point;
    for (std::size_t d = 0; d < start.size(); ++d)
        start[d] *= units[d];
    return start;
}

// Node ages spread evenly between the 10 % and 90 % measured ages, bottom to top, and the locked
// ones kept: where a search starts when the drawn profile is far from the sample.
std::vector<double> spreadOverAges(const RisingNodes& profile, std::vector<double> ages)
{
    if (ages.empty())
        return profile.start();
    std::sort(ages.begin(), ages.end());
    // The index is floor(share × (n − 1)), so with 11 ages at(0.1) is ages[1] and at(0.9) is
    // ages[9].
    const auto at = [&ages](double share) { return ages[static_cast<std::size_t>(share * static_cast<double>(ages.size() - 1))]; };
    // The spread is clamped to the profile's limits.
    const double low = std::max(at(0.1), profile.low());
    const double high = std::min(at(0.9), profile.high());
    std::vector<double> nodeAges;
    const std::size_t nodes = profile.nodes();
    // Free nodes sit at equal fractions node / (nodes − 1) of the spread; with 5 nodes these are
    // 0, 0.25, 0.5, 0.75 and 1.
    for (std::size_t node = 0; node < nodes; ++node)
        nodeAges.push_back(profile.locked(node) ? profile.start()[node]
                                                : low + (high - low) * static_cast<double>(node) / static_cast<double>(nodes - 1));
    return nodeAges;
}

// Where the simplex search starts: the drawn curves, and, when the profile moves, a profile spread
// over the measured ages on the drawn elevation curve.
std::vector<CurveNodes> startsOf(const ProfileParameters& parameters, const std::vector<double>& measured)
{
    // The second start copies the first, σ 0.2 included, and replaces only the ages, so the
    // elevation curve stays as drawn.
    std::vector<CurveNodes> starts{parameters.start(kStartDispersion)};
    if (parameters.profile().freeNodes() > 0) {
        starts.push_back(starts.front());
        starts.back().ages = spreadOverAges(parameters.profile(), measured);
    }
    return starts;
}

// The mode with every coordinate at least two steps above 0, where the differences that give the
// covariance stay within the limits: a maximum often lies where a rise is 0.
std::vector<double> insideTheLimits(LogPosterior& posterior, const std::vector<double>& mode,
                                    const std::vector<double>& steps)
{
    std::vector<double> inside = mode;
    for (std::size_t d = 0; d < mode.size(); ++d)
        inside[d] = std::max(mode[d], 2 * steps[d]);
    // When the raised point has no finite posterior, the mode itself is used.
    return std::isfinite(posterior(inside)) ? inside : mode;
}

Band bandOfValues(std::vector<double> values)
{
    // bandOf can return nothing; an empty Band then stands in.
    return bandOf(std::move(values)).value_or(Band{});
}

std::vector<double> elevationPercents(std::span<const double> twips)
{
    std::vector<double> percents;
    for (const double x : twips)
        percents.push_back(elevationPercent(x));
    return percents;
}

PosteriorDraws decodedDraws(const ChainDraws& chains, const ProfileParameters& parameters)
{
    PosteriorDraws draws;
    draws.chains = chains.chains;
    draws.steps = chains.steps;
    draws.thin = chains.thin;
    draws.nodes = parameters.nodes();
    // When any elevation node is free, every elevation node is kept, locked ones included.
    draws.elevationNodes = parameters.elevation().freeNodes() > 0 ? parameters.elevation().nodes() : 0;
    CurveNodes nodes = parameters.start(0);
    for (int chain = 0; chain < chains.chains; ++chain)
        for (int step = 0; step < chains.steps; ++step) {
            static_cast<void>(parameters.decode(chains.point(chain, step), nodes));
            draws.nodeAges.insert(draws.nodeAges.end(), nodes.ages.begin(), nodes.ages.end());
            if (draws.elevationNodes > 0)
                for (const double x : nodes.elevation)
                    draws.elevationPercents.push_back(elevationPercent(x));
            draws.sigma.push_back(nodes.sigma);
        }
    // This column holds the chains' log density, which is LogPosterior's value: the sample term
    // plus the bedrock term.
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
        // Across all recorded quantities the fit keeps the worst values: the largest R̂ and the
        // smallest ESS.
        fit.rhatMax = std::max(fit.rhatMax, rankNormalizedSplitRhat(chains));
        fit.essMin = std::min(fit.essMin, bulkEffectiveSampleSize(chains));
    };
    // The bands of a curve's nodes from their value in each draw; the free ones' chains enter R̂ and ESS.
    const auto bandsOf = [&](const RisingNodes& curve, auto valueOf) {
        std::vector<Band> bands;
        for (std::size_t node = 0; node < curve.nodes(); ++node) {
            const auto chains = chainsOf(draws, [&](std::size_t draw) { return valueOf(draw)[node]; });
            std::vector<double> pooled;
            for (const auto& chain : chains)
                pooled.insert(pooled.end(), chain.begin(), chain.end());
            bands.push_back(bandOfValues(std::move(pooled)));
            // A locked node does not change from draw to draw, so it is kept out of R̂ and ESS.
            if (!curve.locked(node))
                record(chains);
        }
        return bands;
    };
    // Starting at infinity lets the first recorded quantity set essMin.
    fit.essMin = std::numeric_limits<double>::infinity();
    fit.ageBands = bandsOf(parameters.profile(), [&](std::size_t draw) { return draws.ages(draw); });
    if (draws.elevationNodes > 0)
        fit.elevationBands = bandsOf(parameters.elevation(), [&](std::size_t draw) { return draws.elevation(draw); });
    else
        for (const double percent : elevationPercents(parameters.elevation().start()))
            fit.elevationBands.push_back(Band{percent, percent, percent});
    fit.sigmaBand = bandOfValues(draws.sigma);
    record(chainsOf(draws, [&](std::size_t draw) { return draws.sigma[draw]; }));
}

PredictiveCheck checkFit(const PeakData& data, const ScenarioLikelihood& likelihood, const ProfileParameters& parameters,
                         const ChainDraws& chains, std::uint64_t seed)
{
    std::vector<ModelDraw> modelDraws;
    const std::size_t total = chains.logDensity.size();
    // At most kPredictiveDraws draws are checked, spread evenly over all of them.
    const std::size_t count = std::min<std::size_t>(kPredictiveDraws, total);
    const auto steps = static_cast<std::size_t>(chains.steps);
    CurveNodes nodes = parameters.start(0);
    for (std::size_t k = 0; k < count; ++k) {
        // With 1000 draws and a count of 200, the draws used are 0, 5, 10 and so on.
        const std::size_t draw = k * total / count;
        // A flat draw index splits into a chain and a step in the same way as in chainsOf.
        static_cast<void>(parameters.decode(chains.point(static_cast<int>(draw / steps), static_cast<int>(draw % steps)), nodes));
        ModelDraw model{std::vector<double>(kSyntheticGrains), nodes.sigma};
        parameters.modelAges(nodes.ages, nodes.elevation, std::span<double, kSyntheticGrains>(model.ages));
        modelDraws.push_back(std::move(model));
    }
    return predictiveCheck(data, likelihood.scale(), modelDraws, seed);
}

// The profile's nodes that neither a grain (under the elevation curve) nor a bedrock sample is read near.
std::vector<std::size_t> unconstrainedNodes(const ProfileParameters& parameters, const BedrockLikelihood& bedrock,
                                            std::span<const double> elevation)
{
    const GrainReadings grains = parameters.grainReadings(elevation);
    std::vector<CurveReading> readings(grains.begin(), grains.end());
    // Bedrock readings join the grains' readings, so a node counts as unread only if neither kind
    // is read near it.
    readings.insert(readings.end(), bedrock.readings().begin(), bedrock.readings().end());
    return parameters.unreadNodes(readings);
}

// The thinning that keeps at most kMostKeptFitDraws draws over all chains.
int keptEvery(int chains, int steps)
{
    const double draws = static_cast<double>(chains) * steps;
    // The thinning is ceil(draws / limit) and at least 1, so a short run keeps every step; with
    // 200000 draws and a limit of 20000 every 10th step is kept.
    return std::max(1, static_cast<int>(std::ceil(draws / kMostKeptFitDraws)));
}

// Why the request cannot be fitted before the sample is looked at; nothing when it can.
std::optional<std::string> requestFault(const ProfileFitRequest& request)
{
    // Freeing the elevation curve needs bedrock ages.
    if (request.free != FitCurves::Profile && request.bedrock.empty())
        return std::string(kElevationNeedsBedrock);
    return bedrockFault(request.bedrock);
}

}  // namespace

std::optional<std::string> fitSizeFault(int steps, int chains, const PeakData& data)
{
    // The product is taken in long long so that large step and chain counts cannot overflow an
    // int.
    const long long chainSteps = static_cast<long long>(steps) * chains;
    if (chainSteps > kMostFitChainSteps)
        return "steps times chains must be at most " + std::to_string(kMostFitChainSteps) + ", not "
            + std::to_string(steps) + " x " + std::to_string(chains);
    const auto* counts = std::get_if<CountData>(&data);
    // The grain count comes from whichever kind of data the sample holds.
    const auto grains = static_cast<long long>(counts ? counts->grains.size() : std::get<LogAges>(data).z.size());
    if (chainSteps * grains > kMostFitWork)
        return "steps times chains times grains must be at most " + std::to_string(kMostFitWork) + ", not "
            + std::to_string(steps) + " x " + std::to_string(chains) + " x " + std::to_string(grains);
    return std::nullopt;
}

Result<ProfileFit> fitProfile(const PeakData& data, const ProfileFitRequest& request)
{
    if (const auto fault = requestFault(request))
        return LoadError{"", 0, *fault};
    if (const auto fault = fitSizeFault(request.steps, request.chains, data))
        return LoadError{"", 0, *fault};
    const auto likelihood = ScenarioLikelihood::make(data);
    if (!likelihood)
        return likelihood.error();
    const std::vector<double> measured = measuredAgesOf(data);
    std::vector<double> allAges = measured;
    for (const BedrockAge& sample : request.bedrock)
        allAges.push_back(sample.age);
    // The fit axis must cover both the measured ages and the bedrock ages.
    const FitAxis fitAxis = axisCovering(request.axis, allAges);
    const ProfileParameters parameters(request.model, request.axis, fitAxis.axis,
                                       NodeFreedom{request.free, request.locked, request.elevationLocked});
    const BedrockLikelihood bedrock(request.bedrock, request.model.sevenLayers);

    ProfileFit fit;
    fit.axis = fitAxis.axis;
    if (fitAxis.notice)
        fit.notices.push_back(*fitAxis.notice);

    LogPosterior posterior(likelihood.value(), bedrock, parameters);
    const std::vector<double> units = unitsOf(parameters);
    std::vector<double> mode;
    double best = -std::numeric_limits<double>::infinity();
    for (const CurveNodes& start : startsOf(parameters, measured)) {
        const auto coordinates = parameters.encode(start);
        // A start under which the sample has no finite posterior is skipped.
        if (!std::isfinite(posterior(coordinates)))
            continue;
        auto climbed = climb(posterior, coordinates, units);
        // Of the climbs, the one ending highest becomes the mode.
        if (const double value = posterior(climbed); value > best) {
            best = value;
            mode = std::move(climbed);
        }
    }
    if (mode.empty())
        return LoadError{"", 0, "the sample is impossible under the drawn curves and under a profile spread over its "
                                "ages: nothing to start the fit from"};

    const ChainSettings settings{request.chains, request.steps, request.steps, request.seed, request.threads,
                                 keptEvery(request.chains, request.steps)};
    std::vector<double> steps;
    for (const double unit : units)
        steps.push_back(unit * 1e-2);
    const SquareMatrix covariance = modeCovariance([&posterior](std::span<const double> x) { return posterior(x); },
                                                   insideTheLimits(posterior, mode, steps), steps);
    // The factory builds a new LogPosterior on each call, so each chain has its own scratch state.
    const auto chains = runChains([&] { return LogDensity(LogPosterior(likelihood.value(), bedrock, parameters)); },
                                  mode, covariance, settings, request.control);
    if (!chains)
        return chains.error();
    fit.draws = decodedDraws(chains.value(), parameters);
    fit.acceptance = chains.value().acceptance;

    // A chain may have passed a point above the simplex search's maximum.
    const auto bestDraw = static_cast<std::size_t>(
        std::max_element(fit.draws.logLikelihood.begin(), fit.draws.logLikelihood.end()) - fit.draws.logLikelihood.begin());
    if (fit.draws.logLikelihood[bestDraw] > best) {
        const auto kept = static_cast<std::size_t>(chains.value().steps);
        // point takes the kept step count, so the flat index is split by that count.
        const auto point = chains.value().point(static_cast<int>(bestDraw / kept), static_cast<int>(bestDraw % kept));
        mode.assign(point.begin(), point.end());
    }
    CurveNodes bestNodes = parameters.start(0);
    static_cast<void>(parameters.decode(mode, bestNodes));
    fit.bestAges = bestNodes.ages;
    fit.bestElevation = elevationPercents(bestNodes.elevation);
    fit.bestSigma = bestNodes.sigma;
    // This value includes the bedrock term, since it comes from the same posterior as the chains.
    fit.logLikelihood = posterior(mode);
    fit.bedrockSamples = bedrock.samples();
    fit.bedrockLogLikelihood = bedrock.logLikelihood(bestNodes.ages);
    // Unread nodes are judged under the best elevation curve, not the drawn one.
    fit.unconstrained = unconstrainedNodes(parameters, bedrock, bestNodes.elevation);

    summarize(fit, parameters);
    // The check reuses the chains' seed, so the same request always gives the same p.
    fit.check = checkFit(data, likelihood.value(), parameters, chains.value(), request.seed);
    return fit;
}

}  // namespace kelvara
