#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

namespace kelvara {

// Writes a whole file (text or any other bytes), replacing an earlier one. The bytes go to a
// temporary file of a unique name, created for this save in the same folder, which then takes
// the file's name; a failed save removes that temporary file and touches nothing else, so an
// earlier file stays exactly as it was.
// - A symbolic link is followed: its target is saved and the link stays.
// - A target that exists but is not a regular file (a folder, a FIFO, a device) is refused, and so
//   is a file without its owner's write permission, whoever saves.
// - A replaced file keeps its permissions; a new one gets the usual ones (0666 less the umask).
// Gives the reason when the file could not be written.
[[nodiscard]] std::optional<LoadError> writeTextFile(const std::string& path, const std::string& text);

}  // namespace kelvara
