#include "platform/text_file.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace kelvara {

Result<std::string> readTextFile(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return LoadError{path, 0, "no file name"};
    // The system would take the name as ending at the NUL and open another file.
    if (path.find('\0') != std::string::npos)
        return LoadError{path, 0, "the file name holds a NUL character"};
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
    // Block reads: a character-by-character copy costs more than the parsing of a small file.
    std::string content;
    std::array<char, 65536> block;
    while (stream.read(block.data(), block.size()) || stream.gcount() > 0) {
        content.append(block.data(), static_cast<std::size_t>(stream.gcount()));
        if (content.size() > kMaxTextFileBytes)
            return LoadError{path, 0, "file too large"};
    }
    if (stream.bad())
        return LoadError{path, 0, "cannot read the file"};
    return content;
}

}  // namespace kelvara
