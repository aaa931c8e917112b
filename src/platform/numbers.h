#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvara {

// The whole text as a finite decimal number ("." as decimal point, optional sign and exponent,
// blanks around it allowed); nothing when the text is anything else, "inf" and "nan" included.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);

// The round step (1, 2 or 5 times a power of ten) that cuts span into at most about count parts:
// the spacing of an axis's ticks, the rounding of a widened axis.
[[nodiscard]] double niceStep(double span, int count);

// The number at the start of the text, blanks before it skipped; 0 when there is none.
// Always "." as decimal point, whatever the locale.
[[nodiscard]] double val(std::string_view text);

// Plain decimal text: the shortest form that reads back to the same number ("100", "0.5").
// A value that is not finite gives "".
[[nodiscard]] std::string plainText(double value);

// Fixed-decimal masks "0", "0.0", "0.00", "0.0#" (a "#" decimal is dropped when it is 0).
// Halves round away from zero on the 15-significant-digit decimal form of the value, and a
// result that rounds to zero has no minus sign. A value that is not finite gives "".
[[nodiscard]] std::string formatMask(double value, std::string_view mask);

}  // namespace kelvara
