#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

namespace kelvara {

// Writes a whole text file, replacing an earlier one. The text goes to a temporary file in the
// same folder first, which then takes the file's name, so that a failed write leaves an earlier
// file exactly as it was. Gives the reason when the file could not be written.
[[nodiscard]] std::optional<LoadError> writeTextFile(const std::string& path, const std::string& text);

}  // namespace kelvara
