#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "analysis/mixture_climb.h"
#include "data/central_age.h"

namespace kelvara {

// Keeps ln θ and ln(1 - θ) finite when a component holds only grains without one kind of track:
// θ stays within [kShareFloor, 1 - kShareFloor], β within ±kLargestLogRatio.
inline constexpr double kShareFloor = 1e-12;
inline const double kLargestLogRatio = std::log((1 - kShareFloor) / kShareFloor);

inline double shareOf(double logRatio)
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

}  // namespace kelvara
