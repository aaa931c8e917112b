#pragma once

#include <optional>

#include "data/age_equation.h"
#include "data/calibration_error.h"

namespace kelvara {

// One group of grains a fit finds: its age in Ma and its share of the grains, each with a 1σ
// standard error where the fit's information matrix gives one.
struct AgePeak {
    double age = 0;
    std::optional<double> ageSE;
    double proportion = 0;
    std::optional<double> proportionSE;
    // ageSE with the sample's zeta and RhoD errors added (withCalibration); absent where they are
    // unknown or the fit gives no ageSE.
    std::optional<double> ageSEWithCalibration;
};

// The peak of a group whose log ratio ln(Ns/Ni) was estimated with the given error: the age of
// the ratio e^logRatio, its error by the delta method (the error of the log ratio is the relative
// error of the ratio). Absent where the age equation gives no age.
[[nodiscard]] std::optional<AgePeak> agePeak(double logRatio, std::optional<double> logRatioSE, double proportion,
                                             std::optional<double> proportionSE, const AgeEquation& equation,
                                             double LambdaD);

// The peak of a group whose log age ln t was estimated with the given error: the age e^logAge in
// Ma, its error e^logAge SE by the delta method.
[[nodiscard]] AgePeak logAgePeak(double logAge, std::optional<double> logAgeSE, double proportion,
                                 std::optional<double> proportionSE);

// The peak with ageSEWithCalibration set from its ageSE and the sample's calibration error.
[[nodiscard]] AgePeak withCalibration(AgePeak peak, const std::optional<CalibrationError>& calibration,
                                      double LambdaD);

}  // namespace kelvara
