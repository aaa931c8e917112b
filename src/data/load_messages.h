#pragma once

#include <string>

#include "platform/host.h"
#include "platform/result.h"

namespace kelvara {

// Titles of the program's message boxes: its own, and the one of the CL data file loader.
inline constexpr const char* kProgramTitle = "Kelvara";
inline constexpr const char* kCordleafTitle = "CORDLEAF";

// The message a failed load shows: the file path between the program's fixed phrases.
[[nodiscard]] Message loadErrorMessage(const std::string& path, const std::string& title);
// The message a failed save shows (title "Kelvara").
[[nodiscard]] Message saveErrorMessage(const std::string& path);
// A message with the reason, "file:line: reason", on a line of its own below its text.
[[nodiscard]] Message withReason(Message message, const LoadError& error);

}  // namespace kelvara
