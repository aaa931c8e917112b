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
// The window's message for a failed load: the program's message stays the first line, and the
// reader's reason ("file:line: what was wrong") follows as a paragraph of its own.
[[nodiscard]] Message withReason(Message message, const LoadError& reason);
// The message a failed save shows (title "Kelvara").
[[nodiscard]] Message saveErrorMessage(const std::string& path);

}  // namespace kelvara
