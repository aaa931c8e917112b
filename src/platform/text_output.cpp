#include "platform/text_output.h"

#include <filesystem>
#include <fstream>

namespace kelvara {

std::optional<LoadError> writeTextFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return LoadError{path, 0, "no file name"};
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return LoadError{path, 0, "is a folder"};
    const std::string temporary = path + ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.close();
        if (!stream) {
            std::filesystem::remove(temporary, error);
            return LoadError{path, 0, "cannot write the file"};
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return LoadError{path, 0, "cannot replace the file"};
    }
    return std::nullopt;
}

}  // namespace kelvara
