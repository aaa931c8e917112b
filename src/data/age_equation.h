#pragma once

#include <optional>

#include "data/measured_data.h"
#include "data/settings.h"

namespace kelvara {

// Constants of the age equations, as the program sets them at start-up.
struct AgeConstants {
    // Total decay constant of 238U, per year.
    double LambdaD = 1.55125e-10;
    // 235U/238U atomic ratio.
    double IsotopeRatio = 0.0072527;
    // Thermal-neutron fission cross-section of 235U, cm².
    double SigmaF = 5.802e-22;
};

// The fission-track age equation of one sample: zeta calibration for glass codes 1 to 6,
// absolute (activation) calibration for glass code 7.
class AgeEquation {
public:
    AgeEquation(const MeasuredData& sample, const Settings& settings, const AgeConstants& constants);

    // True when the glass code selects a calibration, so that ages can be computed at all.
    [[nodiscard]] bool calibrated() const { return m_calibrated; }

    // The age in Ma for a ratio Ns/Ni (or RhoS/RhoI); absent without a calibration or when the
    // result is not a finite number.
    [[nodiscard]] std::optional<double> age(double ratio) const;

    // The ratio Ns/Ni a grain of this age (Ma) has on average: the inverse of age(); absent
    // without a calibration or when it is not a finite number.
    [[nodiscard]] std::optional<double> ratio(double age) const;

private:
    bool m_calibrated = false;
    double m_LambdaD;
    // g × (the product that multiplies Ns/Ni inside the logarithm).
    double m_factor = 0;
};

}  // namespace kelvara
