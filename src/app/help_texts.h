#pragma once

#include <optional>
#include <string>

namespace kelvara {

// The program's web page, opened by "Online Explanation and Download".
inline constexpr const char* kWebPage = "https://kelvara.org/";

// The text of Help menu item 0, 1 or 3; nothing for the other indices (item 2 opens the web page).
[[nodiscard]] std::optional<std::string> helpText(int item);

}  // namespace kelvara
