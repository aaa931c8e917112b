#pragma once

#include <string_view>
#include <variant>

#include "platform/host.h"

namespace kelvara {

// Bounds of the inputs of the synthesis and its random error. Beyond them the sums of powers of
// the ages that the statistics take overflow a double, and every statistic would be blank.
inline constexpr double kMostAgeMa = 10000;
inline constexpr double kMostErrorPercent = 200;

// True for an age limit from -10000 to 10000 Ma.
[[nodiscard]] bool withinAgeLimits(double age);

// The message that refuses an age limit outside them.
[[nodiscard]] Message ageLimitsRefusal();

// The extra-Poissonian error in percent from the text of txtExtrPois, read as the random error
// reads it (Val: a text that does not start with a number is 0). A value outside 0..200 gives
// the message that refuses it.
[[nodiscard]] std::variant<double, Message> errorPercentFromText(std::string_view txtExtrPois);

}  // namespace kelvara
