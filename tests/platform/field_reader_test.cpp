/*
 * Tests FieldReader, which reads comma-separated fields from in-memory text labelled with a file
 * name. readFields(count) returns either Values or an error naming file and line. readLine,
 * peekChar, skipChar, readNumber and atEnd serve line-oriented formats on the same reader. Fields
 * are classified as integer, number, text or empty, and quotes keep commas inside a text field.
 */
#include <gtest/gtest.h>

#include "platform/field_reader.h"

namespace kelvara {
namespace {

// On error the test is marked failed but an empty vector is still returned, so the caller's size
// assertion reports the mismatch; describe() is called only on a failed result.
std::vector<Value> readAll(const std::string& text, std::size_t count)
{
    FieldReader reader(text, "t.txt");
    auto fields = reader.readFields(count);
    EXPECT_TRUE(fields.ok()) << (fields.ok() ? "" : fields.error().describe());
    return fields.ok() ? fields.value() : std::vector<Value>{};
}

TEST(FieldReader, ClassifiesNumbersTextsAndEmptyFields)
{
    const auto fields = readAll("25,,\"3.3 CL version\", 1.5 ,abc, \"4,5\" ,-7", 7);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], Value::integer(25));
    EXPECT_TRUE(fields[1].isEmpty());
    EXPECT_EQ(fields[2], Value::text("3.3 CL version"));
    EXPECT_EQ(fields[3], Value::number(1.5));
    EXPECT_EQ(fields[4], Value::text("abc"));
    EXPECT_EQ(fields[5], Value::text("4,5"));
    EXPECT_EQ(fields[6], Value::integer(-7));
}

TEST(FieldReader, OnlyTheOrderOfFieldsCountsNotTheLines)
{
    // A line end separates fields like a comma, so a record of three fields may span two lines.
    EXPECT_EQ(readAll("1,2\n3\n", 3), readAll("1,2,3\n", 3));
}

TEST(FieldReader, AcceptsEveryLineEndAndAByteOrderMark)
{
    const std::vector<Value> expected{Value::integer(1), Value::integer(2), Value::integer(3), Value::integer(4)};
    // The byte order mark is skipped, and "\n", "\r\n" and a lone "\r" each end a line; the last
    // text also has no final line end.
    for (const char* text : {"1,2\n3,4\n", "1,2\r\n3,4\r\n", "1,2\r3,4\r", "\xEF\xBB\xBF" "1,2\n3,4"})
        EXPECT_EQ(readAll(text, 4), expected) << text;
}

TEST(FieldReader, CommaBeforeLineEndClosesAnEmptyField)
{
    // "a," followed by a line end closes an empty second field, so three fields come out: a,
    // empty, b.
    const auto fields = readAll("a,\nb", 3);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], Value::text("a"));
    EXPECT_TRUE(fields[1].isEmpty());
    EXPECT_EQ(fields[2], Value::text("b"));
}

TEST(FieldReader, TrailingBlankLinesAreNotData)
{
    // atEnd turns true once only blank or whitespace lines remain, so the loop stops after two
    // records instead of failing on the trailing lines.
    FieldReader reader("400,1.5\n600,4.2\n\n\r\n  \n", "e.csv");
    int records = 0;
    while (!reader.atEnd()) {
        ASSERT_TRUE(reader.readFields(2).ok());
        ++records;
    }
    EXPECT_EQ(records, 2);
}

struct ErrorCase {
    const char* text;
    std::size_t count;
    int line;
    const char* reason;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.reason;
}

class FieldReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(FieldReaderErrorTest, NamesFileAndLine)
{
    FieldReader reader(GetParam().text, "bad.csv");
    const auto fields = reader.readFields(GetParam().count);
    ASSERT_FALSE(fields.ok());
    EXPECT_EQ(fields.error().file, "bad.csv");
    EXPECT_EQ(fields.error().line, GetParam().line);
    EXPECT_EQ(fields.error().reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Errors, FieldReaderErrorTest,
    testing::Values(ErrorCase{"1,2\n3", 4, 2, "unexpected end of file"},
        ErrorCase{"", 1, 1, "unexpected end of file"},
        ErrorCase{"1,2\n\n3,4\n", 4, 2, "blank line inside the data"},
        ErrorCase{"1,\"open\n", 2, 1, "unterminated quoted text"},
        ErrorCase{"1,\"two\nlines\"\n", 2, 1, "line end inside quoted text"}));

TEST(FieldReader, ReadNumberRejectsTextWithItsLine)
{
    // The header "Elevation" is refused, and the message carries file, line and the caller's label
    // for the value.
    FieldReader reader("Elevation,Frequency\n400,1\n", "h.csv");
    const auto number = reader.readNumber("the elevation");
    ASSERT_FALSE(number.ok());
    EXPECT_EQ(number.error().describe(), "h.csv:1: the elevation is not a number: \"Elevation\"");
}

TEST(FieldReader, ReadsLinesAndCharactersForLineOrientedFiles)
{
    // readLine consumes the "\r\n" as well and moves line() to 2; skipChar drops only the ';'. At
    // the end peekChar returns '\0'.
    FieldReader reader("Title line\r\n;comment one\n;comment two\n12,3\n", "b.ftz");
    EXPECT_EQ(reader.readLine(), "Title line");
    EXPECT_EQ(reader.line(), 2);
    EXPECT_EQ(reader.peekChar(), ';');
    reader.skipChar();
    EXPECT_EQ(reader.readLine(), "comment one");
    reader.skipChar();
    EXPECT_EQ(reader.readLine(), "comment two");
    EXPECT_EQ(reader.peekChar(), '1');
    EXPECT_EQ(readAll("12,3", 2), reader.readFields(2).value());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.peekChar(), '\0');
}

}  // namespace
}  // namespace kelvara
