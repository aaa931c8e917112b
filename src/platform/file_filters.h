#pragma once

#include <string>
#include <vector>

namespace kelvara {

// One entry of a file dialog's filter list.
struct FileFilter {
    std::string description;            // as the program writes it, e.g. "Zircon Files (*.zir)"
    std::vector<std::string> patterns;  // e.g. {"*.zir"}; "*.*" becomes "*" (names without a dot too)
};

// Splits the program's "description|pattern|description|pattern" list; patterns within an entry
// are separated by ";" and blanks. An odd trailing description without a pattern is dropped.
[[nodiscard]] std::vector<FileFilter> parseFileFilters(const std::string& filterList);

// A name filter a desktop dialog understands: the description without its own parenthesis,
// then the patterns in parentheses, e.g. "All Mineral Files (*.apa *.zir *.tit *.min)".
[[nodiscard]] std::string nameFilter(const FileFilter& filter);

}  // namespace kelvara
