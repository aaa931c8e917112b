#pragma once

#include <string>
#include <string_view>

namespace kelvara {

// The name part of a path: what follows the last "/" or "\" before the final character (a
// trailing separator is not taken as one); a path without a separator is its own name.
[[nodiscard]] std::string fileNameOf(std::string_view path);

// The folder that holds the program's shipped files: $KELVARA_SHARE when set, else the build's
// copy of share/ when it exists, else the installed share/kelvara.
[[nodiscard]] std::string programFolder();

// Joins a folder and a file name with "/".
[[nodiscard]] std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace kelvara
