/*
 * Works out the calibration part of a zeta sample's age error and folds it into a counts-only
 * error. calibrationError checks the glass and mineral codes, then gathers the zeta, the zeta's
 * standard deviation (from the settings' table or the file, depending on where the zeta came from)
 * and RhoD's relative error (the file's, or one from the settings' irradiation ND).
 * withCalibrationError then adds the result to an age's counts error in quadrature.
 */
#include "data/calibration_error.h"

#include <cmath>

#include "data/age_errors.h"

namespace kelvara {
namespace {

std::optional<double> positive(std::optional<double> value)
{
    // NaN fails the > 0 test, so missing, non-positive, NaN and infinite values all come back
    // absent.
    if (!value || !(*value > 0) || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<double> zetaSD(const MeasuredData& sample, const Settings& settings)
{
    if (!sample.DATzetaFromSettings)
        return positive(sample.DATzetaSD);
    return positive(settings.ZetaSDTab.at(static_cast<std::size_t>(sample.MineralCode))
                        .at(static_cast<std::size_t>(sample.GlassCode))
                        .arithmetic());
}

std::optional<double> rhoDRelative(const MeasuredData& sample, const Settings& settings)
{
    // A file value that is present but not above 0 gives absent, with no fallback to ND.
    if (sample.DATrhoDRelative)
        return positive(sample.DATrhoDRelative);
    // The first matching code with a positive ND wins; ND = 10000 gives 0.01.
    for (std::size_t irradiation = 0; irradiation < settings.IrrCode.size(); ++irradiation)
        if (sameValue(settings.IrrCode[irradiation], sample.DATirr) && irradiation < settings.IrrND.size())
            if (const auto nd = positive(settings.IrrND[irradiation].arithmetic()))
                return 1 / std::sqrt(*nd);
    return std::nullopt;
}

} // namespace

std::optional<CalibrationError> calibrationError(const MeasuredData& sample, const Settings& settings)
{
    if (sample.GlassCode < 1 || sample.GlassCode >= kActivationGlass || sample.MineralCode < 0
        || sample.MineralCode > kOtherMineral)
        return std::nullopt;
    const auto zeta = positive(sample.DATzeta);
    const auto sd = zetaSD(sample, settings);
    const auto rhoD = rhoDRelative(sample, settings);
    if (!zeta || !sd || !rhoD)
        return std::nullopt;
    return CalibrationError { *sd / *zeta, *rhoD };
}

std::optional<double> withCalibrationError(
    double age, double countsSE, const std::optional<CalibrationError>& calibration, double LambdaD)
{
    if (!calibration)
        return std::nullopt;
    const double calibrationSE
        = ageError(age, std::hypot(calibration->zetaRelative, calibration->rhoDRelative), LambdaD);
    return std::hypot(countsSE, calibrationSE);
}

} // namespace kelvara
