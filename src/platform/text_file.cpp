#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kelvara {
namespace {

// Closes the descriptor on every way out of the reader.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    ~OpenFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    [[nodiscard]] int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

// The reason an open failed, as the reader states it.
LoadError openError(const std::string& path, int error)
{
    if (error == ENOENT || error == ENOTDIR || error == ELOOP)
        return LoadError{path, 0, "file not found"};
    return LoadError{path, 0, "cannot open the file"};
}

}  // namespace

Result<std::string> readTextFile(const std::string& path)
{
    if (path.empty())
        return LoadError{path, 0, "no file name"};
    // The system would take the name as ending at the NUL and open another file.
    if (path.find('\0') != std::string::npos)
        return LoadError{path, 0, "the file name holds a NUL character"};
    // Opened without blocking, since a FIFO would wait for a writer, and then refused unless what
    // was opened (a symbolic link followed) is a regular file: a FIFO, a device or a socket never
    // ends or holds no text. Checking the opened file leaves no time for the name to change.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.descriptor() < 0)
        return openError(path, errno);
    struct stat status {};
    if (::fstat(file.descriptor(), &status) != 0)
        return LoadError{path, 0, "cannot read the file"};
    if (S_ISDIR(status.st_mode))
        return LoadError{path, 0, "is a folder, not a file"};
    if (!S_ISREG(status.st_mode))
        return LoadError{path, 0, "is not a regular file"};
    if (static_cast<std::size_t>(status.st_size) > kMaxTextFileBytes)
        return LoadError{path, 0, "file too large"};
    // Block reads: a character-by-character copy costs more than the parsing of a small file.
    std::string content;
    std::array<char, 65536> block;
    for (;;) {
        const ssize_t count = ::read(file.descriptor(), block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LoadError{path, 0, "cannot read the file"};
        if (count == 0)
            return content;
        content.append(block.data(), static_cast<std::size_t>(count));
        if (content.size() > kMaxTextFileBytes)
            return LoadError{path, 0, "file too large"};
    }
}

}  // namespace kelvara
