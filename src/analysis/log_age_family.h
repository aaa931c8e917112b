#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "analysis/mixture_climb.h"
#include "data/log_ages.h"

namespace kelvara {

// The log ages as a family of normal components in their mean μ:
// ln f_i(μ) = -ln(s_i √(2π)) - (z_i - μ)² / (2 s_i²), with slopes (z_i - μ) / s_i² and -1 / s_i².
class LogAgeFamily final : public ComponentFamily {
public:
    explicit LogAgeFamily(const LogAges& ages) : z_(ages.z), sortedZ_(ages.z)
    {
        for (const double s : ages.se) {
            precision_.push_back(1 / (s * s));
            logNormaliser_.push_back(-std::log(s) - 0.5 * std::log(2 * std::numbers::pi));
        }
        std::sort(sortedZ_.begin(), sortedZ_.end());
    }

    [[nodiscard]] std::size_t grains() const override { return z_.size(); }

    void logDensities(double location, std::span<double> out) const override
    {
        for (std::size_t i = 0; i < z_.size(); ++i) {
            const double d = z_[i] - location;
            out[i] = logNormaliser_[i] - 0.5 * d * d * precision_[i];
        }
    }

    void slopes(double location, std::span<double> first, std::span<double> second) const override
    {
        for (std::size_t i = 0; i < z_.size(); ++i) {
            first[i] = (z_[i] - location) * precision_[i];
            second[i] = -precision_[i];
        }
    }

    // The weighted mean Σ w z / s² / Σ w / s².
    [[nodiscard]] std::optional<double> weightedLocation(std::span<const double> weights) const override
    {
        double sum = 0;
        double weight = 0;
        for (std::size_t i = 0; i < z_.size(); ++i) {
            sum += weights[i] * precision_[i] * z_[i];
            weight += weights[i] * precision_[i];
        }
        if (!(weight > 0))
            return std::nullopt;
        return sum / weight;
    }

    [[nodiscard]] const std::vector<double>& sortedEstimates() const override { return sortedZ_; }

private:
    std::vector<double> z_;
    std::vector<double> sortedZ_;
    std::vector<double> precision_;
    std::vector<double> logNormaliser_;
};

}  // namespace kelvara
