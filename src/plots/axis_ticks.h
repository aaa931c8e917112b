#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvara {

// Round tick values from low to high inclusive: whole multiples of a step of 1, 2 or 5 times a
// power of ten, chosen so that about `count` of them fall into the range. Empty for a range that
// is not finite or not increasing.
[[nodiscard]] std::vector<double> niceTicks(double low, double high, int count);

// A tick value as text with as many decimals as the step between ticks needs (none from a step of
// 1 up), so that 0.30000000000000004 shows as "0.3".
[[nodiscard]] std::string tickText(double value, double step);

// The value of the series 1, 1.5, 2, 3, 5, 7 times a power of ten nearest to a positive value,
// with its text ("15", "0.3", "2000"): the marks of a scale that is not linear, such as the ages
// on the arc of a radial plot. Absent for a value that is not positive and finite.
struct RoundValue {
    double value;
    std::string text;
};

[[nodiscard]] std::optional<RoundValue> nearestRoundValue(double value);

// A number with a fixed number of decimals, "." as decimal point whatever the locale; a value
// that rounds to zero shows no minus sign. "" for a value that is not finite.
[[nodiscard]] std::string fixedText(double value, int decimals);

}  // namespace kelvara
