#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text_file.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

class TextOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("kelvara_text_output_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(TextOutputTest, WritesAndReplacesAFile)
{
    const std::string file = path("a.csv");
    ASSERT_FALSE(writeTextFile(file, "first\r\nline"));
    EXPECT_EQ(readTextFile(file).value(), "first\r\nline");
    ASSERT_FALSE(writeTextFile(file, "second"));
    EXPECT_EQ(readTextFile(file).value(), "second");
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
}

struct FailureCase {
    const char* name;
    std::string relative;
    std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextOutputFailureTest : public TextOutputTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TextOutputFailureTest, GivesTheReasonAndLeavesNoTrace)
{
    std::filesystem::create_directories(m_folder / "folder");
    const std::string target = GetParam().relative.empty() ? "" : path(GetParam().relative);
    const auto error = writeTextFile(target, "text");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, target);
    EXPECT_EQ(error->reason, GetParam().reason);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "folder"));
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextOutputFailureTest,
    testing::Values(FailureCase{"folder", "folder", "is a folder"},
        FailureCase{"missing_folder", "missing/a.csv", "cannot write the file"},
        FailureCase{"empty_name", "", "no file name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvara
