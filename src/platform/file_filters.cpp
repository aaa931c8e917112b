/*
 * Turns the program's "|"-separated filter list into FileFilter entries, and formats one entry as
 * a desktop dialog's name filter.
 */
#include "platform/file_filters.h"

#include <sstream>

namespace kelvara {
namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    // getline yields no empty part after a trailing separator, and no part at all for an empty
    // list.
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> patternsOf(const std::string& text)
{
    std::vector<std::string> patterns;
    std::string current;
    // The appended ";" flushes the last pattern; runs of separators give no empty patterns, so
    // "*.zir; *.tit" gives {"*.zir", "*.tit"}.
    for (char c : text + ";") {
        if (c == ';' || c == ' ' || c == ',') {
            if (!current.empty())
                patterns.push_back(current == "*.*" ? "*" : current);
            current.clear();
        } else {
            current += c;
        }
    }
    return patterns;
}

}  // namespace

std::vector<FileFilter> parseFileFilters(const std::string& filterList)
{
    const std::vector<std::string> parts = split(filterList, '|');
    std::vector<FileFilter> filters;
    for (std::size_t index = 0; index + 1 < parts.size(); index += 2)
        filters.push_back(FileFilter{parts[index], patternsOf(parts[index + 1])});
    return filters;
}

std::string nameFilter(const FileFilter& filter)
{
    std::string description = filter.description;
    // Only a trailing parenthesis is cut: "Zircon Files (*.zir)" becomes "Zircon Files" and then
    // gets the patterns back in parentheses.
    if (const std::size_t open = description.rfind(" ("); open != std::string::npos && description.back() == ')')
        description.erase(open);
    std::string patterns;
    for (const std::string& pattern : filter.patterns)
        patterns += (patterns.empty() ? "" : " ") + pattern;
    return description + " (" + patterns + ")";
}

}  // namespace kelvara
