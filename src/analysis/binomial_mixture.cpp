#include "analysis/binomial_mixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/mixture_climb.h"

namespace kelvara {
namespace {

// Keeps ln θ and ln(1 - θ) finite when a component holds only grains without one kind of track:
// θ stays within [kShareFloor, 1 - kShareFloor], β within ±kLargestLogRatio.
constexpr double kShareFloor = 1e-12;
const double kLargestLogRatio = std::log((1 - kShareFloor) / kShareFloor);

double shareOf(double logRatio)
{
    return 1 / (1 + std::exp(-logRatio));
}

// The grains with tracks as a family of binomial components in the log ratio β = logit θ:
// ln f_i(β) = ln C(m_i, Ns_i) + Ns_i ln θ + Ni_i ln(1 - θ), with slopes Ns_i - m_i θ and
// -m_i θ (1 - θ).
class BinomialFamily final : public ComponentFamily {
public:
    explicit BinomialFamily(std::span<const TrackCounts> grains)
    {
        for (const TrackCounts& grain : grains) {
            if (grain.ns + grain.ni < 1)
                continue;
            const double m = grain.ns + grain.ni;
            ns_.push_back(grain.ns);
            ni_.push_back(grain.ni);
            total_.push_back(m);
            logBinomial_.push_back(std::lgamma(m + 1) - std::lgamma(grain.ns + 1) - std::lgamma(grain.ni + 1));
            sortedLogRatios_.push_back(std::log((grain.ns + 0.5) / (grain.ni + 0.5)));
        }
        std::sort(sortedLogRatios_.begin(), sortedLogRatios_.end());
    }

    [[nodiscard]] std::size_t grains() const override { return ns_.size(); }
    [[nodiscard]] const std::vector<double>& induced() const { return ni_; }

    void logDensities(double location, std::span<double> out) const override
    {
        const double logTheta = -std::log1p(std::exp(-location));
        const double logRest = -std::log1p(std::exp(location));
        for (std::size_t i = 0; i < ns_.size(); ++i)
            out[i] = logBinomial_[i] + ns_[i] * logTheta + ni_[i] * logRest;
    }

    void slopes(double location, std::span<double> first, std::span<double> second) const override
    {
        const double theta = shareOf(location);
        for (std::size_t i = 0; i < ns_.size(); ++i) {
            first[i] = ns_[i] - total_[i] * theta;
            second[i] = -total_[i] * theta * (1 - theta);
        }
    }

    [[nodiscard]] std::optional<double> weightedLocation(std::span<const double> weights) const override
    {
        double spontaneous = 0;
        double tracks = 0;
        for (std::size_t i = 0; i < ns_.size(); ++i) {
            spontaneous += weights[i] * ns_[i];
            tracks += weights[i] * total_[i];
        }
        if (!(tracks > 0))
            return std::nullopt;
        const double theta = std::clamp(spontaneous / tracks, kShareFloor, 1 - kShareFloor);
        return std::log(theta / (1 - theta));
    }

    [[nodiscard]] double bounded(double location) const override
    {
        return std::clamp(location, -kLargestLogRatio, kLargestLogRatio);
    }

    // ln((Ns + 0.5) / (Ni + 0.5)).
    [[nodiscard]] const std::vector<double>& sortedEstimates() const override { return sortedLogRatios_; }

private:
    std::vector<double> ns_;
    std::vector<double> ni_;
    std::vector<double> total_;
    std::vector<double> logBinomial_;
    std::vector<double> sortedLogRatios_;
};

BinomialMixture mixtureOf(const MixtureMaximum& maximum, std::size_t grains)
{
    const std::size_t k = maximum.location.size();
    BinomialMixture mixture;
    mixture.grains = static_cast<int>(grains);
    mixture.logLikelihood = maximum.logLikelihood;
    mixture.bic = mixtureBic(maximum.logLikelihood, k, grains);
    for (std::size_t j = 0; j < k; ++j)
        mixture.components.push_back({shareOf(maximum.location[j]), maximum.location[j], maximum.proportion[j],
                                      maximum.locationSE[j], maximum.proportionSE[j]});
    std::sort(mixture.components.begin(), mixture.components.end(),
              [](const MixtureComponent& a, const MixtureComponent& b) { return a.theta < b.theta; });
    return mixture;
}

// The fits of 1 to `most` components.
std::vector<BinomialMixture> fitsUpTo(const BinomialFamily& family, std::size_t most)
{
    std::vector<BinomialMixture> fits;
    for (const MixtureMaximum& maximum : climbMixtures(family, most))
        fits.push_back(mixtureOf(maximum, family.grains()));
    return fits;
}

LoadError refusal(std::string reason)
{
    return LoadError{"", 0, std::move(reason)};
}

// Why the grains cannot be fitted at all, or nothing.
std::optional<LoadError> unusable(const BinomialFamily& family)
{
    if (family.grains() == 0)
        return refusal("no grain has a track");
    double induced = 0;
    for (const double ni : family.induced())
        induced += ni;
    if (!(induced > 0))
        return refusal("no grain has an induced track");
    return std::nullopt;
}

}  // namespace

Result<BinomialMixture> fitBinomialMixture(std::span<const TrackCounts> grains, int components)
{
    // A k out of range is named first, then grains that cannot be fitted, then too few of them.
    const BinomialFamily family(grains);
    if (components >= 1 && components <= kMostMixtureComponents)
        if (auto error = unusable(family))
            return *error;
    if (auto problem = componentCountProblem(components, family.grains(), "grains with tracks"))
        return refusal(std::move(*problem));
    return fitsUpTo(family, static_cast<std::size_t>(components)).back();
}

Result<MixtureChoice> chooseBinomialMixture(std::span<const TrackCounts> grains)
{
    const BinomialFamily family(grains);
    if (auto error = unusable(family))
        return *error;
    // Past the number of grains the larger fits are not tried.
    MixtureChoice choice{fitsUpTo(family, std::min<std::size_t>(kMostMixtureComponents, family.grains())), 0};
    choice.chosen = lowestBic(choice.fits);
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
