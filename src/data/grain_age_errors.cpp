#include "data/grain_age_errors.h"

#include <cmath>

namespace kelvara {

AgesWithErrors countingErrors(const MeasuredData& sample, const AgeConstants& constants)
{
    AgesWithErrors result;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        const auto& age = sample.DATage[grain];
        const double ns = sample.DATns[grain];
        const double ni = sample.DATni[grain];
        if (!age || ns < 1 || ni < 1)
            continue;
        const double lambdaMa = constants.LambdaD * 1e6;
        const double slope = -std::expm1(-lambdaMa * *age) / lambdaMa;
        result.ages.push_back(*age);
        result.errors.push_back(slope * std::sqrt(1 / ns + 1 / ni));
    }
    return result;
}

}  // namespace kelvara
