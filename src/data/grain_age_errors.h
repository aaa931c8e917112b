#pragma once

#include <optional>
#include <vector>

#include "data/measured_data.h"

namespace kelvara {

// Single-grain ages (Ma) with their 1σ errors.
struct AgesWithErrors {
    std::vector<double> ages;
    std::vector<double> errors;
};

// The grains that have both an age and an error, in grain order; the errors per grain come from
// the counts (the age summary's) or from an age table's own column (DATageSE).
[[nodiscard]] AgesWithErrors agesWithErrors(const MeasuredData& sample,
                                            const GrainArray<std::optional<double>>& errors);

}  // namespace kelvara
