/*
 * Computes axis tick positions and their labels. niceTicks lists multiples of the step that
 * niceStep gives inside the range. tickText and nearestRoundValue both format through fixedText,
 * which caps the decimals at kMaxDecimals and prints with to_chars, so the locale never changes
 * the decimal point.
 */
#include "plots/axis_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr int kMaxDecimals = 6;

}  // namespace

std::vector<double> niceTicks(double low, double high, int count)
{
    std::vector<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return ticks;
    const double step = niceStep(high - low, count);
    if (!(step > 0) || !std::isfinite(step))
        return ticks;
    // The 1e-9 tolerances keep a bound that is a multiple of the step only up to rounding, such as
    // 0.3 for a step of 0.1, among the ticks.
    const double first = std::ceil(low / step - 1e-9);
    for (double k = first; k * step <= high + step * 1e-9; ++k)
        ticks.push_back(k * step);
    return ticks;
}

std::string tickText(double value, double step)
{
    // A step of 0.2 gives -log10 = 0.70, so 1 decimal; a step of 0.05 gives 1.30, so 2.
    const int decimals = step >= 1 ? 0 : std::min(kMaxDecimals, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return fixedText(value, decimals);
}

std::optional<RoundValue> nearestRoundValue(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    const double power = std::pow(10.0, exponent);
    double best = 1;
    for (const double mantissa : {1.0, 1.5, 2.0, 3.0, 5.0, 7.0, 10.0})
        if (std::fabs(mantissa * power - value) < std::fabs(best * power - value))
            best = mantissa;
    // Example 0.15: exponent -1, best 1.5, decimals 1 + 1 = 2, text "0.15".
    const int decimals = std::max(0, -exponent + (best == 1.5 ? 1 : 0) - (best == 10 ? 1 : 0));
    return RoundValue{best * power, fixedText(best * power, decimals)};
}

std::string fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "";
    // Room for the 309 digits of the largest double and the decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, kMaxDecimals));
    std::string text(buffer, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace kelvara
