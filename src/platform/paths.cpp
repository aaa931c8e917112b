/*
 * Small path helpers: taking the name from a path, finding the folder of shipped files, and
 * joining with "/".
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace kelvara {

std::string fileNameOf(std::string_view path)
{
    if (path.size() < 2)
        return std::string(path);
    // The search starts before the last character, so "a/b/" gives "b/".
    const std::size_t separator = path.find_last_of("/\\", path.size() - 2);
    if (separator == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(separator + 1));
}

std::string programFolder()
{
    if (const char* fromEnvironment = std::getenv("KELVARA_SHARE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code error;
    // The error_code form returns false instead of throwing when the path cannot be checked.
    if (std::filesystem::is_directory(KELVARA_BUILD_SHARE, error))
        return KELVARA_BUILD_SHARE;
    return KELVARA_INSTALL_SHARE;
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string joined(folder);
    // Only '/' counts as already there; an empty folder leaves the name alone.
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}

}  // namespace kelvara
