#include "platform/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

namespace kelvara {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it calls the chain a loop.
constexpr int kMostLinks = 40;
// Names tried for the temporary file before the folder counts as unwritable.
constexpr int kNameAttempts = 100;
// Permissions of a new file before the umask, as every program creates files.
constexpr mode_t kNewFileMode = 0666;

// The file a save writes to: the path itself, or the end of its chain of symbolic links (a
// relative link is taken from the link's own folder). Nothing for a loop or an unreadable link.
std::optional<fs::path> followLinks(fs::path path)
{
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(path, error))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

std::string randomSuffix()
{
    static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> digit(0, kDigits.size() - 1);
    std::string suffix;
    for (int index = 0; index < 12; ++index)
        suffix += kDigits[digit(device)];
    return suffix;
}

struct Temporary {
    fs::path path;
    int descriptor = -1;
};

// A new, empty file beside target, created exclusively so that no existing file is ever opened.
std::optional<Temporary> createTemporary(const fs::path& target, mode_t mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += randomSuffix();
        name += ".tmp";
        const fs::path candidate = target.parent_path() / name;
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return Temporary{candidate, descriptor};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Every byte, then onto the disk, so that the rename never publishes a partial file.
bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(descriptor) == 0;
}

// The replaced file's owner and permissions for the temporary file. Only the superuser may give
// a file to another owner; anyone else saves as themselves, as any editor does.
void keepOwnerAndMode(int descriptor, const struct stat& existing)
{
    [[maybe_unused]] const int owned = ::fchown(descriptor, existing.st_uid, existing.st_gid);
    [[maybe_unused]] const int moded = ::fchmod(descriptor, existing.st_mode & 07777);
}

}  // namespace

std::optional<LoadError> writeTextFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return LoadError{path, 0, "no file name"};
    const auto target = followLinks(path);
    if (!target)
        return LoadError{path, 0, "cannot follow the symbolic link"};
    struct stat existing {};
    const bool replacing = ::stat(target->c_str(), &existing) == 0;
    if (!replacing && errno != ENOENT)
        return LoadError{path, 0, "cannot write the file"};
    if (replacing && S_ISDIR(existing.st_mode))
        return LoadError{path, 0, "is a folder"};
    if (replacing && !S_ISREG(existing.st_mode))
        return LoadError{path, 0, "is not a regular file"};
    // A file its owner may not write is kept from changes on purpose. The rename below would replace
    // it all the same (it needs only the folder's permission), and the superuser may write anything:
    // the mode bits decide.
    if (replacing && (existing.st_mode & S_IWUSR) == 0)
        return LoadError{path, 0, "the file is read-only"};

    const auto temporary = createTemporary(*target, kNewFileMode);
    if (!temporary)
        return LoadError{path, 0, "cannot write the file"};
    if (replacing)
        keepOwnerAndMode(temporary->descriptor, existing);
    const bool written = writeAll(temporary->descriptor, text);
    const bool closed = ::close(temporary->descriptor) == 0;
    if (!written || !closed) {
        ::unlink(temporary->path.c_str());
        return LoadError{path, 0, "cannot write the file"};
    }
    if (::rename(temporary->path.c_str(), target->c_str()) != 0) {
        ::unlink(temporary->path.c_str());
        return LoadError{path, 0, "cannot replace the file"};
    }
    return std::nullopt;
}

}  // namespace kelvara
