#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/age_peak.h"
#include "data/central_age.h"
#include "platform/result.h"

namespace kelvara {

// Which age groups to look for in a sample's counts: a binomial mixture of a given number of
// components or of the number BIC prefers, or the minimum age model of 3 or 4 parameters.
struct PeakChoice {
    enum class Model { Mixture, MinimumAge3, MinimumAge4 };
    Model model = Model::Mixture;
    // For a mixture: the number of components, or nothing for the choice by BIC.
    std::optional<int> components;

    bool operator==(const PeakChoice&) const = default;
};

// The peaks a choice gives, youngest first, with the fit's log-likelihood and BIC.
struct SamplePeaks {
    PeakChoice choice;
    std::vector<AgePeak> peaks;
    double logLikelihood = 0;
    double bic = 0;
    // Mixtures: the BIC of each k tried, k = 1 first.
    std::vector<double> bicByK;
    // Minimum age: the spread σ of the log ratios above the minimum, and (4 parameters) the age of
    // their mean μ.
    std::optional<double> sigma;
    std::optional<double> muAge;

    [[nodiscard]] bool minimumAge() const { return choice.model != PeakChoice::Model::Mixture; }
};

// Fits the choice to the grains' counts and turns the result into ages with the sample's age
// equation; the reason where it cannot (no grain with tracks, too few grains for the model, ...).
[[nodiscard]] Result<SamplePeaks> fitSamplePeaks(std::span<const TrackCounts> grains, const AgeEquation& equation,
                                                 double LambdaD, const PeakChoice& choice);

// "k = 2 by BIC", "k = 3", "minimum age, 3 parameters".
[[nodiscard]] std::string peakChoiceText(const SamplePeaks& peaks);

}  // namespace kelvara
