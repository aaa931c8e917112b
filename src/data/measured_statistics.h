#pragma once

#include <optional>
#include <string>

#include "data/age_equation.h"
#include "data/measured_data.h"

namespace kelvara {

// The captions of the measured sample's result labels; "" where a value is not defined.
struct MeasuredCaptions {
    std::string lblDATn;
    std::string lblDATmean;
    std::string lblDATsd;
    std::string lblDATskew;
    std::string lblDATkurt;
    std::string lblDATdisp;
    // Integer part of the probability in percent, "---" when the chi-square test failed.
    std::string lblDATkhi;

    bool operator==(const MeasuredCaptions&) const = default;
};

// Statistics of the measured sample. A value the sample does not define is absent.
struct MeasuredStatistics {
    // False for an empty or a composite sample: nothing is computed.
    bool computed = false;
    // Grains with an age; only they enter the mean ratio and the moments.
    int nAged = 0;
    // Age of the mean Ns/Ni ratio, Ma.
    std::optional<double> MeasMean;
    // Spread of the single-grain ages about MeasMean, its standard error, skewness and excess
    // kurtosis: defined for more than three grains with ages; skewness and kurtosis also need a
    // spread above 0.
    std::optional<double> MeasSD;
    std::optional<double> MeasSE;
    std::optional<double> MeasSkew;
    std::optional<double> MeasKurt;
    // Dispersion σ of the central-age iteration, a fraction.
    std::optional<double> MeasDisp;
    // Chi-square and its probability in percent; absent when the test failed ("---").
    std::optional<double> MeasKhi2;
    std::optional<double> MeasKhiP;
    MeasuredCaptions captions;
    // True when skewness and kurtosis are defined: the Pearson plot marks the sample.
    bool drawMeasuredPoint = false;
};

// STATnumbersDAT: mean age, moments, dispersion and chi-square of the sample's grains 1..Ngrain,
// with their captions ("0.0#"; the probability as its integer part).
[[nodiscard]] MeasuredStatistics STATnumbersDAT(const MeasuredData& sample, const AgeEquation& equation);

// Dispersion of the central-age iteration: 20 passes from σ = 0.6 over every grain's counts.
[[nodiscard]] std::optional<double> centralAgeDispersion(const MeasuredData& sample);

}  // namespace kelvara
