/*
 * axisCovering returns the given axis with no notice when there are no ages or all lie within it,
 * inclusive of both ends. Otherwise it widens the axis to hold them, rounds the ends outward to
 * multiples of the niceStep step, clamps them to 0 and kMostAgeMa, and explains the change in the
 * notice.
 */
#include "analysis/fit_axis.h"

#include <algorithm>
#include <cmath>

#include "platform/age_limits.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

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
    // About ten round steps across the widened axis.
    const double step = niceStep(high - low, 10);
    // If the step were 5, ends of 3 and 47 would round outward to 0 and 50.
    const AgeAxis widened{std::max(0.0, std::floor(low / step) * step), std::min(kMostAgeMa, std::ceil(high / step) * step)};
    return {widened, "measured ages from " + formatMask(*youngest, "0.0") + " to " + formatMask(*oldest, "0.0")
                         + " Ma fall outside the age axis " + axisText(axis) + ": the fit widens it to "
                         + axisText(widened)};
}

}  // namespace kelvara
