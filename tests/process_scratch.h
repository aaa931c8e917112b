#pragma once

// The scratch folder of a test process: tests of other processes running side by side never share
// a file with it, and nothing is left behind in the system's temporary folder.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kelvara::test_support {

// Made on first use and removed with everything in it when the process ends.
class ProcessScratch {
public:
    ProcessScratch() : m_path(std::filesystem::temp_directory_path() / ("kelvara_test_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ProcessScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ProcessScratch(const ProcessScratch&) = delete;
    ProcessScratch& operator=(const ProcessScratch&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline const std::filesystem::path& processScratch()
{
    static const ProcessScratch folder;
    return folder.path();
}

// An empty folder of that name inside it (emptied when it was used before in this process).
inline std::filesystem::path freshScratchFolder(const std::string& name)
{
    const auto folder = processScratch() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace kelvara::test_support
