#pragma once

#include <string>
#include <string_view>

namespace kelvara {

// Every caption, message, JSON string and saved text of the program is UTF-8, but files from
// older systems hold Windows-1252 text and file names are whatever bytes the file system has.

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
[[nodiscard]] bool isUtf8(std::string_view bytes);

// The bytes as text to show: unchanged when they are UTF-8, else read as Windows-1252 (its five
// unassigned bytes become U+FFFD). A path keeps its bytes for opening the file; this is its
// caption.
[[nodiscard]] std::string displayText(std::string_view bytes);

}  // namespace kelvara
