/*
 * Turns a fitted group's estimate, a log ratio through the age equation or a log age, into an
 * AgePeak in Ma; calibration error is added afterwards in a separate step.
 */
#include "analysis/age_peak.h"

#include <cmath>

#include "data/age_errors.h"

namespace kelvara {

std::optional<AgePeak> agePeak(double logRatio, std::optional<double> logRatioSE, double proportion,
                               std::optional<double> proportionSE, const AgeEquation& equation, double LambdaD)
{
    // No age for e^logRatio makes the whole peak absent.
    const auto age = equation.age(std::exp(logRatio));
    if (!age)
        return std::nullopt;
    AgePeak peak{*age, std::nullopt, proportion, proportionSE, std::nullopt};
    if (logRatioSE)
        peak.ageSE = ageError(*age, *logRatioSE, LambdaD);
    return peak;
}

AgePeak logAgePeak(double logAge, std::optional<double> logAgeSE, double proportion, std::optional<double> proportionSE)
{
    const double age = std::exp(logAge);
    // E.g. logAge = ln 10 with SE 0.05 gives age 10 Ma and ageSE 0.5.
    return {age, logAgeSE ? std::optional<double>(age * *logAgeSE) : std::nullopt, proportion, proportionSE,
            std::nullopt};
}

AgePeak withCalibration(AgePeak peak, const std::optional<CalibrationError>& calibration, double LambdaD)
{
    // No ageSE leaves the calibrated error absent.
    peak.ageSEWithCalibration =
        peak.ageSE ? withCalibrationError(peak.age, *peak.ageSE, calibration, LambdaD) : std::nullopt;
    return peak;
}

}  // namespace kelvara
