#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kelvara {

// A file the user opened or saved, with the kind of command that reopens it: "scenario",
// "elevation", or a measured sample's reader ("cl", "gra", "ftz").
struct RecentFile {
    std::string kind;
    std::string path;

    bool operator==(const RecentFile&) const = default;
};

inline constexpr std::size_t kMaxRecentFiles = 8;

// The files of File ▸ Recent Files, newest first, at most kMaxRecentFiles, each path once.
class RecentFiles {
public:
    // Puts the file first; an earlier entry of the same path goes. A path that holds a line
    // break cannot be kept in the list's file and is not taken.
    void add(const std::string& kind, const std::string& path);
    void remove(const std::string& path);
    [[nodiscard]] const RecentFile* find(const std::string& path) const;
    [[nodiscard]] const std::vector<RecentFile>& entries() const { return m_entries; }

private:
    std::vector<RecentFile> m_entries;
};

[[nodiscard]] bool isRecentFileKind(const std::string& kind);

// The list as its file holds it: one entry a line, the kind, a tab, the path.
[[nodiscard]] std::string recentFilesText(const RecentFiles& files);
// Reads the list back, passing over every line that is not a known kind and a path.
[[nodiscard]] RecentFiles parseRecentFiles(const std::string& text);

// The list kept in a file: a missing, unreadable, oversized or garbled file gives what can be
// used of it, never an error, so that the program always starts.
[[nodiscard]] RecentFiles readRecentFiles(const std::string& path);
// Writes the list, creating its folder when needed.
[[nodiscard]] std::optional<LoadError> writeRecentFiles(const RecentFiles& files, const std::string& path);

// Where the desktop program keeps the list: $XDG_CONFIG_HOME/kelvara/recent-files, else
// ~/.config/kelvara/recent-files; "" when there is no home either.
[[nodiscard]] std::string defaultRecentFilesPath();

}  // namespace kelvara
