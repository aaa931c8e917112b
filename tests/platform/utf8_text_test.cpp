// Text from files of older systems and file names that are bytes, made into UTF-8 to show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/field_reader.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

TEST(Utf8Text, TellsWellFormedUtf8FromOtherBytes)
{
    for (const char* text : {"", "Zircon", "Zirk\xC3\xB6n", "10 \xC2\xB5m", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                             "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(isUtf8(text)) << text;
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"Windows-1252 letter", "Zirk\xF6n"},
        {"lone continuation byte", "\x80"},
        {"cut short", "Zirk\xC3"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"no lead byte F5", "\xF5\x80\x80\x80"},
    };
    for (const auto& [name, bytes] : broken)
        EXPECT_FALSE(isUtf8(bytes)) << name;
}

TEST(Utf8Text, ShowsUtf8AsItIsAndOtherBytesAsWindows1252)
{
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Zirk\xC3\xB6n", "Zirk\xC3\xB6n"},
        {"Zirk\xF6n", "Zirk\xC3\xB6n"},
        {"10 \xB5m", "10 \xC2\xB5m"},
        {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
        // The five bytes Windows-1252 leaves unassigned.
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        // One bad byte makes the whole text Windows-1252, even its valid sequences.
        {"\xC3\xB6\xF6", "\xC3\x83\xC2\xB6\xC3\xB6"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(displayText(bytes), shown) << bytes;
        EXPECT_TRUE(isUtf8(displayText(bytes))) << bytes;
    }
}

TEST(Utf8Text, TheFieldReaderGivesTextFieldsAndLinesAsUtf8)
{
    FieldReader reader("\"Zirk\xF6n\",CN\xB5,12.5,\"UTF-8 \xC3\xB6\"\n;Gr\xFCn line\n", "sample.zir");
    const auto fields = reader.readFields(4);
    ASSERT_TRUE(fields.ok());
    EXPECT_EQ(fields.value(), (std::vector<Value>{Value::text("Zirk\xC3\xB6n"), Value::text("CN\xC2\xB5"),
                                                  Value::number(12.5), Value::text("UTF-8 \xC3\xB6")}));
    EXPECT_EQ(reader.readLine(), ";Gr\xC3\xBCn line");
}

TEST(Utf8Text, AFileNameWithANulIsRefusedNotCutShort)
{
    const auto folder = std::filesystem::temp_directory_path() / ("kelvara_nul_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pop.zir") << "1,2,3\n";
    const auto read = readTextFile((folder / "pop.zir").string() + std::string("\0-no-such-file", 14));
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().reason, "the file name holds a NUL character");
}

TEST(Utf8Text, AReasonShowsItsFileNameAsUtf8)
{
    EXPECT_EQ((LoadError{"/data/Zirk\xF6n.zir", 3, "record 3: RhoD is not a number"}).describe(),
              "/data/Zirk\xC3\xB6n.zir:3: record 3: RhoD is not a number");
}

// A reason may quote a field of the file as it stands; the file name and the reason are each
// shown on their own, so that a UTF-8 name stays as it is beside a Windows-1252 field.
TEST(Utf8Text, AReasonShowsAQuotedFieldAsUtf8)
{
    EXPECT_EQ((LoadError{"/data/\xC3\xA9t\xC3\xA9.csv", 2, "the age \"\xE9t\xE9\" is not a number"}).describe(),
              "/data/\xC3\xA9t\xC3\xA9.csv:2: the age \"\xC3\xA9t\xC3\xA9\" is not a number");
    EXPECT_EQ((LoadError{"/data/a.csv", 0, "\xE9"}).describe(), "/data/a.csv: \xC3\xA9");
}

}  // namespace
}  // namespace kelvara
