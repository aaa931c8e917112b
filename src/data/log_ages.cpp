/*
 * Turns ages and errors into log ages and relative errors. The whole set is refused at the first
 * bad pair, which is named by its position from 1, so index 2 is "age 3".
 */
#include "data/log_ages.h"

#include <cmath>
#include <string>

namespace kelvara {

Result<LogAges> logAgesOf(const AgesWithErrors& ages)
{
    if (ages.ages.empty())
        return LoadError{"", 0, "no grain has an age with an error"};
    if (ages.errors.size() != ages.ages.size())
        return LoadError{"", 0, "every age needs its error"};
    LogAges logAges;
    for (std::size_t i = 0; i < ages.ages.size(); ++i) {
        const double age = ages.ages[i];
        const double error = ages.errors[i];
        // The negated comparisons also refuse NaN, which fails every comparison.
        if (!(age > 0) || !(error > 0) || !std::isfinite(age) || !std::isfinite(error))
            return LoadError{"", 0, "age " + std::to_string(i + 1) + " or its error is not a number above 0"};
        logAges.z.push_back(std::log(age));
        logAges.se.push_back(error / age);
    }
    return logAges;
}

}  // namespace kelvara
