#include "platform/text_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvara {

Result<std::string> readTextFile(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return LoadError{path, 0, "no file name"};
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return LoadError{path, 0, "file not found"};
    if (fs::is_directory(status))
        return LoadError{path, 0, "is a folder, not a file"};
    const auto size = fs::file_size(path, error);
    if (!error && size > kMaxTextFileBytes)
        return LoadError{path, 0, "file too large"};
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return LoadError{path, 0, "cannot open the file"};
    std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return LoadError{path, 0, "cannot read the file"};
    if (content.size() > kMaxTextFileBytes)
        return LoadError{path, 0, "file too large"};
    return content;
}

}  // namespace kelvara
