#pragma once

#include <string_view>
#include <variant>

#include "platform/age_limits.h"
#include "platform/host.h"

namespace kelvara {

// The bound of the random error's input, beside the age bound of age_limits.h.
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
