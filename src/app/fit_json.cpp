/*
 * Turns a profile fit into the JSON a scenario keeps, and reads it back. profileFitJson thins the
 * posterior draws evenly within each chain and writes the summary values, bands and draws; it adds
 * the elevation keys only when the fit moved the elevation curve. profileFitFromJson reads each
 * key through FitReader, which keeps only the first fault but still returns values of the expected
 * size, so reading goes on to the end. The number of draws must then equal chains times steps.
 * keptFitRangeFault is a separate, later check of ranges and band order on a fit that has already
 * been read.
 */
#include "app/fit_json.h"

#include <algorithm>
#include <cmath>

#include "model/input_limits.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

using Json = nlohmann::ordered_json;

// More bedrock samples than any file of them holds: a count above it is not one.
constexpr double kMostBedrockSamples = 1e9;

// Written as [low, median, high]; bandOf reads the same three positions back in that order.
Json bandJson(const Band& band)
{
    return Json::array({band.lo, band.median, band.hi});
}

Json bandsJson(const std::vector<Band>& bands)
{
    Json result = Json::array();
    for (const Band& band : bands)
        result.push_back(bandJson(band));
    return result;
}

// Keeps kKeptFitDraws / chains draws of each chain, spaced evenly. Example: 4 chains of 2000 steps
// hold 8000 draws, so each chain keeps 100, which gives 400 in all.
PosteriorDraws thinned(const PosteriorDraws& draws)
{
    const auto chains = static_cast<std::size_t>(draws.chains);
    const auto steps = static_cast<std::size_t>(draws.steps);
    // Draws already small enough are returned whole. A chain count of zero also returns them
    // whole, which keeps the division below from dividing by zero.
    if (draws.count() <= kKeptFitDraws || chains == 0)
        return draws;
    // The floor of 1 keeps at least one draw per chain. With more than 400 chains the result can
    // therefore hold more than kKeptFitDraws draws; for example, 500 chains keep 500.
    const std::size_t kept = std::max<std::size_t>(1, kKeptFitDraws / chains);
    PosteriorDraws result{draws.chains, static_cast<int>(kept), draws.nodes, {}, {}, {}, draws.elevationNodes, {}};
    for (std::size_t chain = 0; chain < chains; ++chain)
        for (std::size_t k = 0; k < kept; ++k) {
            // Because k < kept, k * steps / kept stays below steps, so every pick lies inside its
            // own chain. Example with steps 2000 and kept 100: chain 1 picks draws 2000, 2020, …,
            // 3980.
            const std::size_t draw = chain * steps + k * steps / kept;
            const auto ages = draws.ages(draw);
            result.nodeAges.insert(result.nodeAges.end(), ages.begin(), ages.end());
            // Ages, elevations, sigma and log-likelihood are all appended for the same draw. This
            // keeps the thinned arrays aligned index by index.
            const auto elevation = draws.elevation(draw);
            result.elevationPercents.insert(result.elevationPercents.end(), elevation.begin(), elevation.end());
            result.sigma.push_back(draws.sigma[draw]);
            result.logLikelihood.push_back(draws.logLikelihood[draw]);
        }
    return result;
}

// Reads the values of a kept fit one key at a time; the first fault is the reason given.
class FitReader {
public:
    explicit FitReader(const Json& root) : m_root(root) {}

    // With a size given, the list must hold exactly that many numbers. Without one, any length is
    // accepted.
    std::vector<double> numbers(const char* key, std::optional<std::size_t> size = std::nullopt)
    {
        const auto found = m_root.find(key);
        const bool fits = found != m_root.end() && found->is_array() && (!size || found->size() == *size)
            && std::all_of(found->begin(), found->end(), [](const Json& value) { return value.is_number(); });
        if (!fits) {
            refuse(std::string("profile_fit.") + key + " must be a list of "
                   + (size ? std::to_string(*size) + " " : std::string()) + "numbers");
            // On a fault it returns zeros of the requested size, or an empty list when no size was
            // given. Callers can then index the result without a check: axis[0] and axis[1] still
            // work for a bad axis, and the fault is reported once reading ends.
            return std::vector<double>(size.value_or(0), 0.0);
        }
        return found->get<std::vector<double>>();
    }

    double number(const char* key)
    {
        const auto found = m_root.find(key);
        if (found == m_root.end() || !found->is_number()) {
            refuse(std::string("profile_fit.") + key + " must be a number");
            return 0;
        }
        return found->get<double>();
    }

    Band band(const char* key)
    {
        const auto found = m_root.find(key);
        // A missing key and a malformed value both end in refusedBand and give the same message.
        return found == m_root.end() ? refusedBand(key) : bandOf(*found, key);
    }

    std::vector<Band> bands(const char* key, std::size_t size)
    {
        const auto found = m_root.find(key);
        if (found == m_root.end() || !found->is_array() || found->size() != size) {
            refuse(std::string("profile_fit.") + key + " must hold " + std::to_string(size) + " intervals");
            // Default bands of the requested size, so that later code can still index them by
            // node.
            return std::vector<Band>(size);
        }
        std::vector<Band> result;
        for (const Json& value : *found)
            result.push_back(bandOf(value, key));
        return result;
    }

    // Only the first reason is kept, because later faults often follow from the first one.
    void refuse(std::string reason)
    {
        if (!m_reason)
            m_reason = std::move(reason);
    }
    [[nodiscard]] const std::optional<std::string>& reason() const { return m_reason; }

private:
    Band bandOf(const Json& value, const char* key)
    {
        if (value.is_array() && value.size() == 3
            && std::all_of(value.begin(), value.end(), [](const Json& bound) { return bound.is_number(); }))
            return Band{value[0].get<double>(), value[1].get<double>(), value[2].get<double>()};
        return refusedBand(key);
    }

    Band refusedBand(const char* key)
    {
        refuse(std::string("profile_fit.") + key + " must hold [low, median, high] intervals");
        return Band{};
    }

    // Holds a reference, so the reader must not outlive the JSON it reads.
    const Json& m_root;
    std::optional<std::string> m_reason;
};

// Equal ends pass. A locked node's band has lo == hi, and fitReport shows such a band as locked.
bool ordered(const Band& band)
{
    return band.lo <= band.median && band.median <= band.hi;
}

bool agesWithinLimits(const std::vector<double>& ages)
{
    return std::all_of(ages.begin(), ages.end(), withinAgeLimits);
}

bool bandsWithinLimits(const std::vector<Band>& bands)
{
    return std::all_of(bands.begin(), bands.end(),
                       [](const Band& band) { return agesWithinLimits({band.lo, band.median, band.hi}); });
}

}  // namespace

// The summaries come from the full fit, and only the draws are thinned. Key order is kept as
// written because ordered_json is used.
Json profileFitJson(const ProfileFit& fit)
{
    const PosteriorDraws draws = thinned(fit.draws);
    Json json{{"axis", {fit.axis.young, fit.axis.old}},
              {"notices", fit.notices},
              {"best_ages", fit.bestAges},
              {"best_sigma", fit.bestSigma},
              {"log_likelihood", fit.logLikelihood},
              {"age_bands", bandsJson(fit.ageBands)},
              {"sigma_band", bandJson(fit.sigmaBand)},
              {"unconstrained", fit.unconstrained},
              {"ppc_p", fit.check.p},
              {"ppc_replicates", fit.check.replicates},
              {"rhat_max", fit.rhatMax},
              {"ess_min", fit.essMin},
              {"acceptance", fit.acceptance},
              {"draw_chains", draws.chains},
              {"draw_steps", draws.steps},
              {"draw_ages", draws.nodeAges},
              {"draw_sigma", draws.sigma},
              {"draw_log_likelihood", draws.logLikelihood},
              {"bedrock_samples", fit.bedrockSamples},
              {"bedrock_log_likelihood", fit.bedrockLogLikelihood}};
    // profileFitFromJson decides whether to read the elevation keys by whether draw_elevation is
    // present.
    if (fit.movedElevation()) {
        json["best_elevation"] = fit.bestElevation;
        json["elevation_bands"] = bandsJson(fit.elevationBands);
        json["draw_elevation"] = draws.elevationPercents;
    }
    return json;
}

// The caller's node count sets the length required for best_ages and age_bands, and sets the
// per-draw width of draw_ages.
std::variant<ProfileFit, std::string> profileFitFromJson(const Json& json, std::size_t nodes)
{
    if (!json.is_object())
        return std::string("profile_fit must be an object");
    FitReader reader(json);
    ProfileFit fit;
    const auto axis = reader.numbers("axis", 2);
    fit.axis = AgeAxis{axis[0], axis[1]};
    // A missing notices key is refused like a malformed one, so every kept fit needs this key,
    // even if the list is empty.
    if (const auto notices = json.find("notices");
        notices != json.end() && notices->is_array()
        && std::all_of(notices->begin(), notices->end(), [](const Json& notice) { return notice.is_string(); }))
        fit.notices = notices->get<std::vector<std::string>>();
    else
        reader.refuse("profile_fit.notices must be a list of texts");
    fit.bestAges = reader.numbers("best_ages", nodes);
    fit.bestSigma = reader.number("best_sigma");
    fit.logLikelihood = reader.number("log_likelihood");
    fit.ageBands = reader.bands("age_bands", nodes);
    fit.sigmaBand = reader.band("sigma_band");
    // Read with no size, so any number of positions is allowed. Each position must be a whole
    // number from 0 to nodes - 1; for example, 2.5, or 11 with 11 nodes, is refused and not kept.
    for (const double node : reader.numbers("unconstrained")) {
        if (node < 0 || node >= static_cast<double>(nodes) || node != std::floor(node))
            reader.refuse("profile_fit.unconstrained must hold node positions from 0 to " + std::to_string(nodes - 1));
        else
            fit.unconstrained.push_back(static_cast<std::size_t>(node));
    }
    fit.check.p = reader.number("ppc_p");
    fit.check.replicates = static_cast<int>(reader.number("ppc_replicates"));
    fit.rhatMax = reader.number("rhat_max");
    fit.essMin = reader.number("ess_min");
    fit.acceptance = reader.number("acceptance");
    const double chains = reader.number("draw_chains");
    const double steps = reader.number("draw_steps");
    fit.draws.sigma = reader.numbers("draw_sigma");
    // The lengths follow from the number of sigma draws. Example: 400 sigmas with 11 nodes need
    // 400 log-likelihoods and 4400 node ages.
    fit.draws.logLikelihood = reader.numbers("draw_log_likelihood", fit.draws.sigma.size());
    fit.draws.nodeAges = reader.numbers("draw_ages", fit.draws.sigma.size() * nodes);
    fit.draws.nodes = nodes;
    // Fits kept before bedrock ages could join have neither key.
    if (json.contains("bedrock_samples")) {
        // Must be a whole number from 0 to kMostBedrockSamples. Example: 12 is accepted, while
        // 12.5 or -1 is refused.
        const double samples = reader.number("bedrock_samples");
        if (samples >= 0 && samples <= kMostBedrockSamples && samples == std::floor(samples))
            fit.bedrockSamples = static_cast<std::size_t>(samples);
        else
            reader.refuse("profile_fit.bedrock_samples must be a count");
        fit.bedrockLogLikelihood = reader.number("bedrock_log_likelihood");
    }
    // Only a fit that moved the elevation curve keeps its nodes.
    if (json.contains("draw_elevation")) {
        // The elevation nodes are read at the same node count as the ages, and the elevation draws
        // at the same per-draw width.
        fit.bestElevation = reader.numbers("best_elevation", nodes);
        fit.elevationBands = reader.bands("elevation_bands", nodes);
        fit.draws.elevationPercents = reader.numbers("draw_elevation", fit.draws.sigma.size() * nodes);
        fit.draws.elevationNodes = nodes;
    }
    // Key faults are returned before the consistency test below, so the first unreadable key is
    // the reason given.
    if (reader.reason())
        return *reader.reason();
    // The axis must rise from young to old, and the chain and step counts must be whole and at
    // least 1. Their product must equal the number of draws; for example, 4 chains of 100 steps
    // need exactly 400 sigmas.
    if (!(fit.axis.old > fit.axis.young) || chains < 1 || steps < 1 || chains != std::floor(chains)
        || steps != std::floor(steps) || chains * steps != static_cast<double>(fit.draws.sigma.size()))
        return std::string("profile_fit holds an axis or draws that do not fit together");
    fit.draws.chains = static_cast<int>(chains);
    fit.draws.steps = static_cast<int>(steps);
    return fit;
}

// The checks run in a fixed order, and the first one that fails gives the reason. The sigma median
// is bounded through the order check, because it lies between a low and a high end that were
// already checked. Elevation bands are checked only for order.
std::optional<std::string> keptFitRangeFault(const ProfileFit& fit)
{
    // One phrase shared by the axis message and the node-age message.
    const std::string limits = " must lie between " + plainText(-kMostAgeMa) + " and " + plainText(kMostAgeMa) + " Ma";
    if (!agesWithinLimits({fit.axis.young, fit.axis.old}))
        return "its age axis" + limits;
    if (!agesWithinLimits(fit.bestAges) || !bandsWithinLimits(fit.ageBands) || !agesWithinLimits(fit.draws.nodeAges))
        return "its node ages" + limits;
    const auto sigmaInRange = [](double sigma) { return sigma >= 0 && sigma <= kMostFitDispersion; };
    if (!sigmaInRange(fit.bestSigma) || !sigmaInRange(fit.sigmaBand.lo) || !sigmaInRange(fit.sigmaBand.hi))
        return "its dispersion must lie between 0 and " + plainText(kMostFitDispersion);
    const auto allOrdered = [](const std::vector<Band>& bands) { return std::all_of(bands.begin(), bands.end(), ordered); };
    if (!allOrdered(fit.ageBands) || !allOrdered(fit.elevationBands) || !ordered(fit.sigmaBand))
        return "an interval's low end, median and high end are out of order";
    return std::nullopt;
}

}  // namespace kelvara
