#include "analysis/fit_axis.h"

#include <algorithm>
#include <cmath>

#include "platform/age_limits.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

double roundStep(double range)
{
    const double power = std::pow(10.0, std::floor(std::log10(range / 10)));
    for (const double multiple : {1.0, 2.0, 5.0, 10.0})
        if (multiple * power * 10 >= range)
            return multiple * power;
    return 10 * power;
}

std::string axisText(const AgeAxis& axis)
{
    return formatMask(axis.young, "0.###") + "-" + formatMask(axis.old, "0.###") + " Ma";
}

}  // namespace

FitAxis axisCovering(const AgeAxis& axis, std::span<const double> ages)
{
    if (ages.empty())
        return {axis, std::nullopt};
    const auto [youngest, oldest] = std::minmax_element(ages.begin(), ages.end());
    if (*youngest >= axis.young && *oldest <= axis.old)
        return {axis, std::nullopt};
    const double low = std::min(axis.young, *youngest);
    const double high = std::max(axis.old, *oldest);
    const double step = roundStep(high - low);
    const AgeAxis widened{std::max(0.0, std::floor(low / step) * step), std::min(kMostAgeMa, std::ceil(high / step) * step)};
    return {widened, "measured ages from " + formatMask(*youngest, "0.0") + " to " + formatMask(*oldest, "0.0")
                         + " Ma fall outside the age axis " + axisText(axis) + ": the fit widens it to "
                         + axisText(widened)};
}

}  // namespace kelvara
