// Files written on older systems hold Windows-1252 text, and file names are whatever bytes the
// file system has: every command still prints UTF-8 JSON and messages, never aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_run.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

using cli_testing::CliRun;
using cli_testing::runCli;

// A CL data file of the older layout whose texts are Windows-1252: "Probe Gr\xFCn", irradiation
// "IRR\xE9", glass "Gl\xE4s", mineral "Zirk\xF6n".
const char* const kSample = "3,\"Probe Gr\xFCn\",\"t\"\n\"Tester\",\"2024\",\"IRR\xE9\"\n338,8.5,100\n"
                            "12.4,\"Gl\xE4s\",\"Zirk\xF6n\"\n5,58,34\n4,56,39\n2,55,40\n";

// True when one of the notices or messages holds the text.
bool anyHolds(const nlohmann::json& messages, const std::string& text)
{
    for (const auto& message : messages)
        if (message["text"].get<std::string>().find(text) != std::string::npos)
            return true;
    return false;
}

class TextEncodingTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return (m_folder / name).string();
    }

    // A run that succeeds and prints JSON, which the parser takes only when it is UTF-8.
    static nlohmann::json json(const CliRun& run)
    {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(isUtf8(run.out));
        return run.status == 0 && isUtf8(run.out) ? nlohmann::json::parse(run.out) : nlohmann::json::object();
    }

    static std::string quoted(const std::string& path) { return "'" + path + "'"; }

    std::filesystem::path m_folder = cli_testing::scratchFolder() / "encoding";
};

TEST_F(TextEncodingTest, StatsReadsWindows1252TextsAndFileNames)
{
    const std::string path = write("Zirk\xF6n.zir", kSample);
    const auto stats = json(runCli("stats", quoted(path)));
    EXPECT_EQ(stats["ngrain"], 3);
    EXPECT_EQ(stats["mineral"], "Zirk\xC3\xB6n");
    EXPECT_EQ(stats["glass"], "Gl\xC3\xA4s");
    EXPECT_TRUE(anyHolds(stats["notices"], "the mineral / glass pair of: \r\rZirk\xC3\xB6n    Gl\xC3\xA4s\r\r"));
    EXPECT_TRUE(anyHolds(stats["notices"], "irradiation code: IRR\xC3\xA9."));

    const CliRun table = runCli("stats", quoted(path) + " --table");
    EXPECT_EQ(table.status, 0);
    EXPECT_TRUE(isUtf8(table.out));
    EXPECT_EQ(table.out.rfind("Sample Zirk\xC3\xB6n.zir: Zirk\xC3\xB6n on Gl\xC3\xA4s,", 0), 0u) << table.out;
}

TEST_F(TextEncodingTest, ASettingsBinWidthInWindows1252GivesItsNoticeInUtf8)
{
    std::ifstream lab(std::string(KELVARA_FIXTURES) + "/data/lab.set", std::ios::binary);
    std::string settings((std::istreambuf_iterator<char>(lab)), std::istreambuf_iterator<char>());
    settings.replace(settings.find("10,\"bin width\""), 2, "10 \xB5m");
    const std::string path = write("lab.set", settings + "\"IRR\xE9\",4100\n");
    const auto stats = json(runCli("stats", quoted(write("sample.zir", kSample)) + " --settings " + quoted(path)));
    EXPECT_TRUE(anyHolds(stats["notices"], "not a number above 1: \"10 \xC2\xB5m\""));
    // The irradiation code of the file and the one of the settings are the same text.
    EXPECT_FALSE(anyHolds(stats["notices"], "irradiation code"));
}

// A reason quotes the field at fault as the readers show text: Windows-1252 bytes become UTF-8.
TEST_F(TextEncodingTest, ARefusedFieldInWindows1252IsQuotedInUtf8)
{
    const std::string path = write("ages.csv", "age,1s\n40,3\n\xE9t\xE9,2\n");
    const CliRun run = runCli("stats", quoted(path));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(isUtf8(run.err)) << run.err;
    EXPECT_NE(run.err.find(path + ":3: the age \"\xC3\xA9t\xC3\xA9\" is not a number"), std::string::npos) << run.err;
}

TEST_F(TextEncodingTest, ElevationShowsAFileNameThatIsNotUtf8)
{
    const std::string path = write("H\xF6he.csv", "400,1.5\n600,4.2\n");
    EXPECT_EQ(json(runCli("elevation", quoted(path)))["file_title"], "H\xC3\xB6he.csv");

    const CliRun missing = runCli("elevation", quoted(path + ".gone"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(isUtf8(missing.err));
    EXPECT_NE(missing.err.find("H\xC3\xB6he.csv.gone: file not found"), std::string::npos) << missing.err;
}

TEST_F(TextEncodingTest, ReplayDumpsASampleWithSuchTextsAndName)
{
    const std::string sample = write("Zirk\xF6n.zir", kSample);
    const std::string script = write("load.replay", "start\ndialog \"" + sample + "\"\nmenu File \"Load CL Data File\"\n"
                                                    "dialog \"" + (m_folder / "gone\xE9.zir").string()
                                                    + "\"\nmenu File \"Load CL Data File\"\ndump\n");
    const auto dump = json(runCli("replay", quoted(script)));
    EXPECT_EQ(dump["captions"]["lblDATfile"], (m_folder / "Zirk\xC3\xB6n.zir").string());
    EXPECT_EQ(dump["captions"]["lblDATn"], "3");
    EXPECT_EQ(dump["menus"].count((m_folder / "Zirk\xC3\xB6n.zir").string()), 1u);
    EXPECT_TRUE(anyHolds(dump["messages"], "irradiation code: IRR\xC3\xA9."));
    EXPECT_TRUE(anyHolds(dump["messages"], "load file: " + (m_folder / "gone\xC3\xA9.zir").string() + " , please"));
}

}  // namespace
}  // namespace kelvara
