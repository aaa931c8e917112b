#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/age_peak.h"
#include "data/log_ages.h"
#include "data/age_equation.h"
#include "data/calibration_error.h"
#include "data/central_age.h"
#include "data/measured_data.h"
#include "data/settings.h"
#include "platform/result.h"

namespace kelvara {

// Which age groups to look for in a sample: a mixture of a given number of components or of the
// number BIC prefers, or the minimum age model of 3 or 4 parameters.
struct PeakChoice {
    enum class Model { Mixture, MinimumAge3, MinimumAge4 };
    Model model = Model::Mixture;
    // For a mixture: the number of components, or nothing for the choice by BIC.
    std::optional<int> components;

    bool operator==(const PeakChoice&) const = default;
};

// What peaks are fitted to: a single sample's track counts with its age equation (binomial
// mixtures), or the log ages of a sample of ages with errors (normal mixtures).
struct CountData {
    std::vector<TrackCounts> grains;
    AgeEquation equation;
    double LambdaD = 0;
    // The zeta's and RhoD's relative errors, for each peak's error with the calibration's added.
    std::optional<CalibrationError> calibration;
};
using PeakData = std::variant<CountData, LogAges>;

// The counts when the sample has any, else its ages with errors; the reason (naming the sample
// as `name`, starting with `needs`, what the caller is: "peaks need", "a fit needs") when it is
// a composite or holds neither.
[[nodiscard]] Result<PeakData> peakDataOf(const MeasuredData& sample, const Settings& settings,
                                          const AgeConstants& constants, const std::string& name,
                                          const std::string& needs = "peaks need");

// The peaks a choice gives, youngest first (each with ageSEWithCalibration where the calibration's
// errors are known), with the fit's log-likelihood and BIC.
struct SamplePeaks {
    PeakChoice choice;
    std::vector<AgePeak> peaks;
    double logLikelihood = 0;
    double bic = 0;
    // Mixtures: the BIC of each k tried, k = 1 first.
    std::vector<double> bicByK;
    // Minimum age: the spread σ of the log ratios (or log ages) above the minimum, and
    // (4 parameters) the age of their centre μ.
    std::optional<double> sigma;
    std::optional<double> muAge;

    [[nodiscard]] bool minimumAge() const { return choice.model != PeakChoice::Model::Mixture; }
};

// Fits the choice to the data; the reason where it cannot (too few grains for the model, ...).
[[nodiscard]] Result<SamplePeaks> fitSamplePeaks(const PeakData& data, const PeakChoice& choice);

// "k = 2 by BIC", "k = 3", "minimum age, 3 parameters".
[[nodiscard]] std::string peakChoiceText(const SamplePeaks& peaks);

// One line for a caption: "Peaks (k = 2 by BIC): 24.4 ± 0.7 Ma (61 %), 75.6 ± 2.0 Ma (39 %)".
[[nodiscard]] std::string peaksSummary(const SamplePeaks& peaks);

}  // namespace kelvara
