/*
 * Collects the age and error of each grain from 1 to Ngrain that has both, skipping the rest, so
 * the two vectors stay paired index by index.
 */
#include "data/grain_age_errors.h"

namespace kelvara {

AgesWithErrors agesWithErrors(const MeasuredData& sample, const GrainArray<std::optional<double>>& errors)
{
    AgesWithErrors result;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        if (!sample.DATage[grain] || !errors[grain])
            continue;
        result.ages.push_back(*sample.DATage[grain]);
        result.errors.push_back(*errors[grain]);
    }
    return result;
}

}  // namespace kelvara
