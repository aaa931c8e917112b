#pragma once

#include <vector>

#include "data/grain_age_errors.h"
#include "platform/result.h"

namespace kelvara {

// Single-grain ages on the log scale the fits of ages with errors work on: z = ln t and its
// standard error s = σ / t (the relative error of the age, by the delta method).
struct LogAges {
    std::vector<double> z;
    std::vector<double> se;
};

// Refused without an age, with fewer or more errors than ages, or where an age or an error is not
// a finite number above 0.
[[nodiscard]] Result<LogAges> logAgesOf(const AgesWithErrors& ages);

}  // namespace kelvara
