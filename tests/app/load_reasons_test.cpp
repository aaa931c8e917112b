// A failed load in the window says why: the program's message stays its first line, and the
// reader's reason (file, line, what was wrong) follows as a paragraph of its own, whichever way
// the window loaded the file.
#include <filesystem>
#include <fstream>

#include "replay_fixture.h"

namespace kelvara {
namespace {

// One failed load: the file to write, its content, the commands that load it, the expected message
// title, and the reason text that follows the path.
struct ReasonCase {
    const char* name;
    std::string file;     // written into the home folder
    std::string content;
    std::string events;   // what loads it, after its dialog answer
    std::string title;
    std::string reason;   // after the file's path
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kDataHeader = "2,\"S\",\"test\"\n\"Tester\",\"2024\",207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n";

class LoadReasons : public ReplayTest, public testing::WithParamInterface<ReasonCase> {};

TEST_P(LoadReasons, FollowTheProgramsMessage)
{
    const ReasonCase& c = GetParam();
    const std::string path = (m_home / c.file).string();
    // Binary mode writes each "\n" unchanged, so the line numbers in the reasons match the content
    // exactly.
    std::ofstream(path, std::ios::binary) << c.content;
    const auto dumps = replay("dialog \"" + path + "\"\n" + c.events + "dump\n");
    ASSERT_EQ(dumps[0]["messages"].size(), 1u) << dumps[0]["messages"].dump();
    const auto& message = dumps[0]["messages"][0];
    EXPECT_EQ(message["title"], c.title);
    // The program's message comes first; after two carriage returns come the path and a reason
    // that starts with ':'.
    EXPECT_EQ(message["text"], "Error occurred while trying to load file: " + path
                                   + " , please retry or check the file.\r\r" + path + c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LoadReasons,
    testing::Values(
        ReasonCase{"cl_data_file", "negative.apa", kDataHeader + "40,30,20\n-4,25,18\n",
                   "menu File \"Load CL Data File\"\n", "CORDLEAF",
                   ":6: grain 2: Ns must be from 0 to 1000000000, not -4"},
        ReasonCase{"elevation_file", "hills.csv", "400,1.5\n600,-2\n", "menu File \"Load Elevation File\"\n",
                   "Kelvara", ":2: negative frequency -2"},
        ReasonCase{"grain_age_import", "ages.gra", "2,\"G\"\n", "menu File Import \"Import CL Age File\"\n",
                   "Kelvara", ":1: record 1: unexpected end of file"},
        ReasonCase{"binomfit_import", "sample.ftz", "Title\n;comment\n485000,2,40\n120,3,1e-6\n40,abc,20\n",
                   "menu File Import \"Import Binomfit Data File\"\n", "Kelvara", ":5: grain 1: Ni is not a number: \"abc\""}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

using StartUpReasons = ReplayTest;

// Start uses the home folder and missing.zir. This gives three failures in order: gurktal.csv is
// not in the home folder, record 2 of cl-base.set is not a number, and missing.zir is not found.
TEST_F(StartUpReasons, TellWhyTheElevationSettingsAndDataFilesDidNotLoad)
{
    std::ofstream(m_home / "cl-base.set") << "\"/data\",\"folder\"\n\"three\",0\n";
    const auto dumps = replay("start \"" + m_home.string() + "\" missing.zir\ndump\n");
    const auto& messages = dumps[0]["messages"];
    ASSERT_EQ(messages.size(), 3u) << messages.dump();
    const auto failure = [](const std::string& path, const std::string& reason) {
        return "Error occurred while trying to load file: " + path + " , please retry or check the file.\r\r" + path
            + reason;
    };
    EXPECT_EQ(messages[0]["text"], failure((m_home / "gurktal.csv").string(), ": file not found"));
    EXPECT_EQ(messages[1]["text"],
              failure((m_home / "cl-base.set").string(), ":2: record 2: the value is not a number: \"three\""));
    // The data file is looked for in the fixtures' app folder, and this failure carries the
    // CORDLEAF title.
    EXPECT_EQ(messages[2]["text"], failure(std::string(KELVARA_FIXTURES) + "/app/missing.zir", ": file not found"));
    EXPECT_EQ(messages[2]["title"], "CORDLEAF");
}

}  // namespace
}  // namespace kelvara
