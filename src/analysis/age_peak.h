#pragma once

#include <optional>

#include "data/age_equation.h"

namespace kelvara {

// One group of grains a fit finds: its age in Ma and its share of the grains, each with a 1σ
// standard error where the fit's information matrix gives one.
struct AgePeak {
    double age = 0;
    std::optional<double> ageSE;
    double proportion = 0;
    std::optional<double> proportionSE;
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

}  // namespace kelvara
