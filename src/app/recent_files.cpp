/*
 * Keeps File ▸ Recent Files as a newest-first list and moves it to and from a small text file. add
 * and remove keep each path once and the length at kMaxRecentFiles. parseRecentFiles rebuilds the
 * list through add, so a loaded list obeys the same rules.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/text_file.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

// Eight paths take a few kilobytes; anything much larger is not a list the program wrote.
constexpr std::size_t kMaxListBytes = 64 * 1024;

// A path with a CR or LF would split its line in the file.
bool holdsLineBreak(const std::string& path)
{
    return path.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

void RecentFiles::add(const std::string& kind, const std::string& path)
{
    if (path.empty() || holdsLineBreak(path) || !isRecentFileKind(kind))
        return;
    // Removing first keeps each path once and moves a re-added path to the front; a ninth entry
    // pushes the oldest off.
    remove(path);
    m_entries.insert(m_entries.begin(), RecentFile{kind, path});
    if (m_entries.size() > kMaxRecentFiles)
        m_entries.resize(kMaxRecentFiles);
}

void RecentFiles::remove(const std::string& path)
{
    std::erase_if(m_entries, [&](const RecentFile& entry) { return entry.path == path; });
}

const RecentFile* RecentFiles::find(const std::string& path) const
{
    const auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const RecentFile& entry) { return entry.path == path; });
    // The pointer points into the vector and lapses at the next add or remove.
    return found == m_entries.end() ? nullptr : &*found;
}

bool isRecentFileKind(const std::string& kind)
{
    for (const char* known : {"scenario", "elevation", "cl", "gra", "ftz"})
        if (kind == known)
            return true;
    return false;
}

std::string recentFilesText(const RecentFiles& files)
{
    std::string text;
    // No escaping is needed: add refuses paths with line breaks, and only the first tab splits a
    // line when it is read back.
    for (const RecentFile& entry : files.entries())
        text += entry.kind + "\t" + entry.path + "\n";
    return text;
}

RecentFiles parseRecentFiles(const std::string& text)
{
    std::vector<RecentFile> read;
    std::istringstream lines(text);
    // Reading stops once eight entries are kept; a trailing CR from a CRLF file is dropped.
    for (std::string line; std::getline(lines, line) && read.size() < kMaxRecentFiles;) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        // Everything after the first tab is the path, so a path that holds tabs survives.
        RecentFile entry{line.substr(0, tab), line.substr(tab + 1)};
        // Unknown kinds, empty paths and repeats are skipped, and the earlier line (the newer
        // entry) wins.
        if (isRecentFileKind(entry.kind) && !entry.path.empty()
            && std::none_of(read.begin(), read.end(), [&](const RecentFile& earlier) { return earlier.path == entry.path; }))
            read.push_back(std::move(entry));
    }
    // Added oldest first, so that the newest ends up first again.
    RecentFiles files;
    for (auto entry = read.rbegin(); entry != read.rend(); ++entry)
        files.add(entry->kind, entry->path);
    return files;
}

RecentFiles readRecentFiles(const std::string& path)
{
    std::error_code error;
    // On failure file_size reports the largest uintmax_t, which exceeds the limit, and error
    // catches the rest; any of these gives an empty list.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)
        || std::filesystem::file_size(path, error) > kMaxListBytes || error)
        return {};
    const auto text = readTextFile(path);
    return text ? parseRecentFiles(text.value()) : RecentFiles{};
}

std::optional<LoadError> writeRecentFiles(const RecentFiles& files, const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return LoadError{path, 0, "its folder cannot be made: " + error.message()};
    return writeTextFile(path, recentFilesText(files));
}

std::string defaultRecentFilesPath()
{
    // Only an absolute XDG_CONFIG_HOME is used; otherwise HOME is used when it is set and not
    // empty.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative folder is not one the desktop's convention allows; it is passed over.
    if (config && std::filesystem::path(config).is_absolute())
        return (std::filesystem::path(config) / "kelvara" / "recent-files").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (std::filesystem::path(home) / ".config" / "kelvara" / "recent-files").string();
    return {};
}

}  // namespace kelvara
