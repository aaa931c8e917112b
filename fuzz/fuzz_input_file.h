#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

namespace kelvara {

// The readers take a path, so each fuzz input is written to a file of its own in /tmp first.
// The name carries the target and the process id, so parallel fuzz jobs never share a file.
class FuzzInputFile {
public:
    FuzzInputFile(const char* target, const std::uint8_t* data, std::size_t size)
        : m_path("/tmp/kelvara-fuzz-" + std::string(target) + "-" + std::to_string(getpid()))
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~FuzzInputFile() { unlink(m_path.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace kelvara
