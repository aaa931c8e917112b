#pragma once

#include <string>

#include "platform/result.h"

namespace kelvara {

// The largest file a reader takes; the program's files are a few hundred kilobytes at most.
inline constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

// The whole content of a text file. Fails for an empty path, a path with a NUL character, a missing
// or unreadable file, a directory, anything else that is not a regular file (a FIFO, a device, a
// socket; never waiting on one) and a file above kMaxTextFileBytes.
[[nodiscard]] Result<std::string> readTextFile(const std::string& path);

}  // namespace kelvara
