// The list of File ▸ Recent Files and the small file that keeps it.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/recent_files.h"

namespace kelvara {
namespace {

// Keeps only the paths, in list order, so whole lists can be compared at once.
std::vector<std::string> pathsOf(const RecentFiles& files)
{
    std::vector<std::string> paths;
    for (const RecentFile& entry : files.entries())
        paths.push_back(entry.path);
    return paths;
}

TEST(RecentFilesTest, NewestComeFirstEachPathOnceAtMostEight)
{
    RecentFiles files;
    for (int index = 1; index <= 10; ++index)
        files.add("scenario", "/s/" + std::to_string(index) + ".json");
    // Adding 1 to 10 keeps 10 down to 3. Adding 5 again moves it to the front without duplicating
    // it, which gives 5, 10, 9, 8, 7, 6, 4, 3.
    files.add("elevation", "/s/5.json");
    EXPECT_EQ(pathsOf(files), (std::vector<std::string>{"/s/5.json", "/s/10.json", "/s/9.json", "/s/8.json",
                                                        "/s/7.json", "/s/6.json", "/s/4.json", "/s/3.json"}));
    // The latest add replaces the kind.
    EXPECT_EQ(files.find("/s/5.json")->kind, "elevation");
    files.remove("/s/5.json");
    EXPECT_EQ(files.find("/s/5.json"), nullptr);
    EXPECT_EQ(files.entries().size(), 7u);
}

TEST(RecentFilesTest, EntriesThatCannotBeKeptAreNotTaken)
{
    RecentFiles files;
    // An empty path, an unknown kind, and a path holding a line feed or a carriage return are each
    // refused, since the kept file stores one entry per line.
    files.add("scenario", "");
    files.add("picture", "/a.png");
    files.add("cl", "/line\nbreak.zir");
    files.add("gra", "/carriage\rreturn.gra");
    EXPECT_TRUE(files.entries().empty());
}

TEST(RecentFilesTest, TheTextRoundTripKeepsKindsPathsAndOrder)
{
    RecentFiles files;
    for (const char* kind : {"ftz", "gra", "cl", "elevation", "scenario"})
        files.add(kind, std::string("/data/a \"quoted\", name\t.") + kind);
    const std::string text = recentFilesText(files);
    EXPECT_EQ(text.substr(0, text.find('\n')), "scenario\t/data/a \"quoted\", name\t.scenario");
    EXPECT_EQ(parseRecentFiles(text).entries(), files.entries());
}

struct GarbageCase {
    const char* name;
    std::string text;
    std::vector<std::string> paths;
};

// Prints the case's name in gtest output instead of its bytes.
void PrintTo(const GarbageCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecentFilesGarbage : public testing::TestWithParam<GarbageCase> {};

TEST_P(RecentFilesGarbage, UsableLinesAreKeptTheRestPassedOver)
{
    EXPECT_EQ(pathsOf(parseRecentFiles(GetParam().text)), GetParam().paths);
}

// Bad lines are skipped rather than failing the read. For a repeated path the earlier line wins,
// and past eight entries only the first eight are kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecentFilesGarbage,
    testing::Values(GarbageCase{"empty", "", {}}, GarbageCase{"blank_lines", "\n\n\r\n", {}},
                    GarbageCase{"binary", std::string("\0\x01\xff\xfe\t\x80", 6), {}},
                    GarbageCase{"no_tab", "scenario /a.json\n", {}},
                    GarbageCase{"unknown_kind", "picture\t/a.png\nscenario\t/b.json\n", {"/b.json"}},
                    GarbageCase{"empty_path", "scenario\t\ncl\t/c.zir", {"/c.zir"}},
                    GarbageCase{"crlf", "cl\t/c.zir\r\nelevation\t/e.csv\r\n", {"/c.zir", "/e.csv"}},
                    GarbageCase{"repeated_path", "cl\t/c.zir\nscenario\t/c.zir\ngra\t/g.gra\n", {"/c.zir", "/g.gra"}},
                    GarbageCase{"more_than_eight",
                                "cl\t/1\ncl\t/2\ncl\t/3\ncl\t/4\ncl\t/5\ncl\t/6\ncl\t/7\ncl\t/8\ncl\t/9\n",
                                {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}}),
    [](const testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

class RecentFilesFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the folders of concurrent runs apart.
        m_folder = std::filesystem::temp_directory_path() / ("kelvara_recent_files_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(RecentFilesFileTest, WritingMakesTheFolderAndReadingGivesTheListBack)
{
    RecentFiles files;
    files.add("scenario", "/a.json");
    files.add("cl", "/b.zir");
    const std::string path = (m_folder / "config" / "kelvara" / "recent-files").string();
    // A false return means success; the missing config and kelvara folders are made on the way.
    ASSERT_FALSE(writeRecentFiles(files, path));
    EXPECT_EQ(readRecentFiles(path).entries(), files.entries());
}

TEST_F(RecentFilesFileTest, AMissingOversizedOrUnreadableFileGivesAnEmptyList)
{
    EXPECT_TRUE(readRecentFiles("").entries().empty());
    EXPECT_TRUE(readRecentFiles((m_folder / "missing").string()).entries().empty());
    // A folder where a file is expected reads as empty.
    EXPECT_TRUE(readRecentFiles(m_folder.string()).entries().empty());
    const auto oversized = m_folder / "oversized";
    {
        std::ofstream out(oversized, std::ios::binary);
        // Over 100 KiB, the file is refused whole even though its first line is usable.
        out << "scenario\t/a.json\n" << std::string(100 * 1024, 'x');
    }
    EXPECT_TRUE(readRecentFiles(oversized.string()).entries().empty());
    std::filesystem::create_symlink(m_folder / "nowhere", m_folder / "dangling");
    EXPECT_TRUE(readRecentFiles((m_folder / "dangling").string()).entries().empty());
}

TEST_F(RecentFilesFileTest, AFolderThatCannotBeMadeIsReported)
{
    std::ofstream(m_folder / "plain-file") << "x";
    RecentFiles files;
    files.add("cl", "/b.zir");
    // A plain file standing where a folder must go makes the write report failure with true.
    EXPECT_TRUE(writeRecentFiles(files, (m_folder / "plain-file" / "kelvara" / "recent-files").string()));
}

TEST(RecentFilesLocationTest, TheConfigFolderComesFromXdgElseHome)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/geologist", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // An absolute XDG_CONFIG_HOME is used. A relative one, or none at all, falls back to
    // HOME/.config, and with no HOME the path is empty.
    EXPECT_EQ(defaultRecentFilesPath(), "/cfg/kelvara/recent-files");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(defaultRecentFilesPath(), "/home/geologist/.config/kelvara/recent-files");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultRecentFilesPath(), "/home/geologist/.config/kelvara/recent-files");
    unsetenv("HOME");
    EXPECT_EQ(defaultRecentFilesPath(), "");
    setenv("HOME", savedHome.c_str(), 1);
    if (config)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
}  // namespace kelvara
