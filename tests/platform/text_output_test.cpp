/*
 * Tests writeTextFile by writing into a temporary folder named per process and checking the result
 * with readTextFile and a Snapshot of the folder. Successful saves must replace the content,
 * follow symbolic links to their targets, keep an existing file's permissions and leave no other
 * files behind. Failed saves come from a file size limit, an unwritable or non-regular target, or
 * a link loop. Each must return an error carrying its file and reason and leave the folder exactly
 * as the Snapshot recorded it. The failure cases build their targets through a function that may
 * decline when the machine cannot make them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/text_file.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

namespace fs = std::filesystem;

// What a folder holds: each entry's kind, and the content of each regular file.
using Snapshot = std::map<std::string, std::pair<fs::file_type, std::string>>;

// Gives each test an empty folder named after the process id, removed before and after the test.
class TextOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("kelvara_text_output_" + std::to_string(::getpid()));
        // Removing the folder first clears whatever an earlier run with the same process id left
        // behind.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    Snapshot snapshot() const
    {
        Snapshot entries;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            // symlink_status reports a link as a link rather than as its target, so a snapshot can
            // tell a link from a file that replaced it.
            const fs::file_type kind = entry.symlink_status().type();
            // Only regular files are read; links, folders and pipes are recorded with empty
            // content.
            const std::string content = kind == fs::file_type::regular ? readTextFile(entry.path()).value() : "";
            entries[entry.path().filename().string()] = {kind, content};
        }
        return entries;
    }

    static fs::perms permissionsOf(const std::string& file) { return fs::status(file).permissions(); }

    fs::path m_folder;
};

TEST_F(TextOutputTest, WritesAndReplacesAFileLeavingNothingElse)
{
    const std::string file = path("a.csv");
    // writeTextFile returns an error only on failure, so a false result means the save succeeded.
    ASSERT_FALSE(writeTextFile(file, "first\r\nline"));
    EXPECT_EQ(readTextFile(file).value(), "first\r\nline");
    // The explicit length keeps the NUL and the bytes after it, so the check shows the content is
    // written byte for byte.
    ASSERT_FALSE(writeTextFile(file, std::string("second\0bytes", 12)));
    EXPECT_EQ(readTextFile(file).value(), std::string("second\0bytes", 12));
    // A single entry shows that no temporary file was left after either save.
    EXPECT_EQ(snapshot().size(), 1u);
}

// A save through a symbolic link writes the file the link points to; the link stays a link.
TEST_F(TextOutputTest, SavesThroughASymbolicLinkToItsTarget)
{
    fs::create_directories(m_folder / "data");
    ASSERT_FALSE(writeTextFile(path("data/target.zir"), "earlier"));
    // A relative link resolves against the link's own folder, here data/target.zir. The chain goes
    // through two links, and the dangling link points at a file not yet made.
    fs::create_symlink("data/target.zir", m_folder / "relative.zir");
    fs::create_symlink(m_folder / "relative.zir", m_folder / "chain.zir");
    fs::create_symlink(m_folder / "data/new.zir", m_folder / "dangling.zir");

    ASSERT_FALSE(writeTextFile(path("chain.zir"), "through two links"));
    EXPECT_EQ(readTextFile(path("data/target.zir")).value(), "through two links");
    ASSERT_FALSE(writeTextFile(path("dangling.zir"), "a new target"));
    EXPECT_EQ(readTextFile(path("data/new.zir")).value(), "a new target");
    for (const char* link : {"relative.zir", "chain.zir", "dangling.zir"})
        EXPECT_TRUE(fs::is_symlink(m_folder / link)) << link;
    EXPECT_EQ(fs::read_symlink(m_folder / "relative.zir"), "data/target.zir");
    // Four entries remain: the data folder and the three links.
    EXPECT_EQ(snapshot().size(), 4u);
}

TEST_F(TextOutputTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes)
{
    const std::string kept = path("kept.csv");
    ASSERT_FALSE(writeTextFile(kept, "earlier"));
    const auto mine = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(kept, mine);
    ASSERT_FALSE(writeTextFile(kept, "later"));
    EXPECT_EQ(permissionsOf(kept), mine);

    // umask can only be read by setting it, so it is set to 0 and restored at once. A new file is
    // expected to get 0666 with the mask's bits cleared, which is 0644 for a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_FALSE(writeTextFile(path("new.csv"), "text"));
    EXPECT_EQ(permissionsOf(path("new.csv")), static_cast<fs::perms>(0666 & ~mask));
}

// Files whose names only look like the program's temporary files belong to someone else.
TEST_F(TextOutputTest, LeavesFilesOfSimilarNamesAlone)
{
    // A name that merely ends like a temporary file of notes.zir must survive the save of
    // notes.zir untouched.
    ASSERT_FALSE(writeTextFile(path("notes.zir.part"), "not ours"));
    ASSERT_FALSE(writeTextFile(path("notes.zir"), "saved"));
    EXPECT_EQ(readTextFile(path("notes.zir.part")).value(), "not ours");

    ASSERT_EQ(::mkfifo(path("pipe.zir").c_str(), 0600), 0);
    // A folder stands at pipe.zir.part, and the refused save of the pipe must leave both the pipe
    // and that folder as they were.
    fs::create_directories(m_folder / "pipe.zir.part");
    const Snapshot before = snapshot();
    EXPECT_TRUE(writeTextFile(path("pipe.zir"), "refused"));
    EXPECT_EQ(snapshot(), before);
}

// A write that fails half-way (here: the process may not write more than four bytes into a file)
// leaves the earlier file as it was and no temporary file behind.
TEST_F(TextOutputTest, AFailedWriteKeepsTheEarlierFileAndLeavesNoTrace)
{
    const std::string file = path("kept.csv");
    ASSERT_FALSE(writeTextFile(file, "earlier"));
    const Snapshot before = snapshot();

    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &usual), 0);
    rlimit small = usual;
    // A file size limit of four bytes makes any longer write fail part way through.
    small.rlim_cur = 4;
    // SIGXFSZ is ignored while the limit is low, because its default action ends the process; with
    // it ignored, the oversized write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto error = writeTextFile(file, "longer than four bytes");
    ::setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "cannot write the file");
    EXPECT_EQ(snapshot(), before);
}

// Describes one way a save must fail: the name shown in the test output, a maker of the target,
// and the exact reason the error must carry.
struct FailureCase {
    const char* name;
    // Makes what the save is pointed at inside the folder and gives its path; nothing when this
    // machine cannot make it.
    std::function<std::optional<std::string>(const fs::path& folder)> make;
    std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextOutputFailureTest : public TextOutputTest, public testing::WithParamInterface<FailureCase> {};

// Whatever is at the path, and everything else in its folder, stays exactly as it was.
TEST_P(TextOutputFailureTest, GivesTheReasonAndTouchesNothing)
{
    // Makers that cannot build their target on this machine return nothing, and the case is then
    // skipped.
    const auto target = GetParam().make(m_folder);
    if (!target)
        GTEST_SKIP() << "cannot be made on this machine";
    const Snapshot before = snapshot();
    const auto error = writeTextFile(*target, "text");
    ASSERT_TRUE(error);
    // The error must name the path as it was given, even when that path is a link.
    EXPECT_EQ(error->file, *target);
    EXPECT_EQ(error->reason, GetParam().reason);
    EXPECT_EQ(snapshot(), before);
}

std::optional<std::string> fifo(const fs::path& folder)
{
    const fs::path made = folder / "pipe.zir";
    // Returns the pipe's path, or nothing if mkfifo fails.
    return ::mkfifo(made.c_str(), 0600) == 0 ? std::optional(made.string()) : std::nullopt;
}

// A character device of this folder's own (the null device's numbers), never the system's.
std::optional<std::string> device(const fs::path& folder)
{
    const fs::path made = folder / "device.zir";
    // mknod of a character device usually needs privilege; without it the call fails, and the case
    // is skipped.
    return ::mknod(made.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? std::optional(made.string()) : std::nullopt;
}

std::optional<std::string> linkTo(const fs::path& folder, const std::optional<std::string>& target)
{
    // A maker that failed is passed on as nothing, so the link cases are skipped as well.
    if (!target)
        return std::nullopt;
    fs::create_symlink(*target, folder / "link.zir");
    return (folder / "link.zir").string();
}

INSTANTIATE_TEST_SUITE_P(Cases, TextOutputFailureTest,
    testing::Values(
        FailureCase{"folder",
            [](const fs::path& folder) {
                fs::create_directories(folder / "folder");
                return std::optional((folder / "folder").string());
            },
            "is a folder"},
        FailureCase{"missing_folder", [](const fs::path& folder) { return std::optional((folder / "missing/a.csv").string()); },
            "cannot write the file"},
        FailureCase{"empty_name", [](const fs::path&) { return std::optional(std::string()); }, "no file name"},
        FailureCase{"fifo", fifo, "is not a regular file"},
        FailureCase{"device", device, "is not a regular file"},
        FailureCase{"read_only",
            [](const fs::path& folder) {
                const fs::path made = folder / "kept.zir";
                // EXPECT is used here because ASSERT cannot appear in a lambda that returns a
                // value.
                EXPECT_FALSE(writeTextFile(made.string(), "earlier"));
                // With mode 0444 the file is readable by all and writable by none, so the save
                // must refuse it.
                fs::permissions(made, static_cast<fs::perms>(0444));
                return std::optional(made.string());
            },
            "the file is read-only"},
        FailureCase{"link_to_read_only",
            [](const fs::path& folder) {
                EXPECT_FALSE(writeTextFile((folder / "kept.zir").string(), "earlier"));
                // Mode 0544 gives the owner read and execute but no write, so the file behind the
                // link is read-only.
                fs::permissions(folder / "kept.zir", static_cast<fs::perms>(0544));
                return linkTo(folder, (folder / "kept.zir").string());
            },
            "the file is read-only"},
        FailureCase{"link_to_fifo", [](const fs::path& folder) { return linkTo(folder, fifo(folder)); },
            "is not a regular file"},
        FailureCase{"link_loop",
            [](const fs::path& folder) {
                // The two links point at each other, so following either one never reaches a file.
                fs::create_symlink(folder / "b.zir", folder / "a.zir");
                fs::create_symlink(folder / "a.zir", folder / "b.zir");
                return std::optional((folder / "a.zir").string());
            },
            "cannot follow the symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvara
