#pragma once

#include <optional>

#include "data/measured_data.h"
#include "data/settings.h"

namespace kelvara {

// The relative 1σ errors of a sample's calibration, common to all its grains: the zeta's and the
// dosimeter track density RhoD's.
struct CalibrationError {
    double zetaRelative = 0;
    double rhoDRelative = 0;
};

// The calibration error of a zeta sample (glass codes 1 to 6). The zeta's error comes from where
// the zeta does: the settings' ZetaSDTab when the ages use the settings' zeta, else the file's
// DATzetaSD. RhoD's is the file's own (DATrhoDRelative) or else 1/√ND, with ND of the settings'
// irradiation whose code is the file's DATirr. Absent where either error is unknown (not above 0).
[[nodiscard]] std::optional<CalibrationError> calibrationError(
    const MeasuredData& sample, const Settings& settings);

// The 1σ error in Ma of an age t (Ma) with its counts-only error, the calibration's relative
// errors added in quadrature on the ratio's scale: with the slope s = (1 - e^(-λt)) / λ,
// σ² = σ_counts² + s² (rel_ζ² + rel_ρD²). Absent where the calibration error is.
[[nodiscard]] std::optional<double> withCalibrationError(
    double age, double countsSE, const std::optional<CalibrationError>& calibration, double LambdaD);

} // namespace kelvara
