// The window's message for a failed load: the program's message, then the reader's reason.
#include <gtest/gtest.h>

#include "data/load_messages.h"

namespace kelvara {
namespace {

const std::string kProgramLine = "Error occurred while trying to load file: /d/x.apa , please retry or check the file.";

struct ReasonCase {
    const char* name;
    LoadError error;
    std::string shown;  // what follows the program's line and the blank line
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.name;
}

class WithReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(WithReason, KeepsTheProgramsLineFirstAndTheTitleAndIcon)
{
    const Message message = withReason(loadErrorMessage("/d/x.apa", kCordleafTitle), GetParam().error);
    EXPECT_EQ(message, (Message{kProgramLine + "\r\r" + GetParam().shown, "CORDLEAF", MessageIcon::Exclamation}));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, WithReason,
    testing::Values(
        ReasonCase{"with_line", {"/d/x.apa", 6, "grain 2: Ns must be from 0 to 1000000000, not -4"},
                   "/d/x.apa:6: grain 2: Ns must be from 0 to 1000000000, not -4"},
        ReasonCase{"without_line", {"/d/x.apa", 0, "file not found"}, "/d/x.apa: file not found"},
        // Text of the file in the reason stays as it is when it is UTF-8...
        ReasonCase{"utf8_field", {"/d/x.apa", 2, "not a number: \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
                   "/d/x.apa:2: not a number: \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // ...and a reason quoting text in another encoding shows it read as Windows-1252.
        ReasonCase{"windows_1252_field", {"/d/x.apa", 2, "not a number: \"\x01\xFF\xE9t\xE9\""},
                   "/d/x.apa:2: not a number: \"\x01\xC3\xBF\xC3\xA9t\xC3\xA9\""},
        ReasonCase{"cut_sequence_overlong_and_surrogate", {"/d/x.apa", 1, "\xE2\x82 \xC0\xAF \xED\xA0\x80"},
                   "/d/x.apa:1: \xC3\xA2\xE2\x80\x9A \xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\xE2\x82\xAC"}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvara
