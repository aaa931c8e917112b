/*
 * Converts track-count ratios to ages in Ma and back. The constructor folds the geometry factor
 * and the calibration for the sample's glass code into one factor, which age and ratio then share.
 */
#include "data/age_equation.h"

#include <cmath>

namespace kelvara {

AgeEquation::AgeEquation(const MeasuredData& sample, const Settings& settings, const AgeConstants& constants)
    : m_LambdaD(constants.LambdaD)
{
    const double g = settings.GeomFactor;
    // Codes from 1 up to just below kActivationGlass use zeta calibration. Any code that is
    // neither this range nor kActivationGlass leaves m_calibrated false, so age and ratio return
    // nothing.
    if (sample.GlassCode >= 1 && sample.GlassCode < kActivationGlass) {
        m_calibrated = true;
        m_factor = g * constants.LambdaD * sample.DATzeta * sample.DATrhoD * 1e5;
    } else if (sample.GlassCode == kActivationGlass) {
        m_calibrated = true;
        // Fluence in 10^16 per cm², LambdaF in 10^-16 per year.
        m_factor = g * (constants.LambdaD * constants.IsotopeRatio * constants.SigmaF * sample.DATfluence * 1e16)
            / (settings.LambdaF * 1e-16);
    }
}

std::optional<double> AgeEquation::age(double ratio) const
{
    if (!m_calibrated)
        return std::nullopt;
    // ln(1 + r·factor)/λ gives years; dividing by 1e6 gives Ma.
    const double t = std::log(1 + ratio * m_factor) / m_LambdaD / 1e6;
    if (!std::isfinite(t))
        return std::nullopt;
    return t;
}

std::optional<double> AgeEquation::ratio(double age) const
{
    if (!m_calibrated)
        return std::nullopt;
    // expm1 inverts the log exactly, so ratio(age(r)) returns r.
    const double r = std::expm1(age * 1e6 * m_LambdaD) / m_factor;
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

}  // namespace kelvara
