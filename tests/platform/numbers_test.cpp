/*
 * Tests numeric text helpers. formatMask renders a double through a mask of '0' and '#' digit
 * places. val reads the leading number of a string and yields 0 when there is none. parseNumber
 * accepts text only when all of it, apart from surrounding blanks, is one finite number. plainText
 * gives the shortest text that reads back as the same double. Non-finite input gives empty text
 * from formatMask and plainText.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace kelvara {
namespace {

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.value << " with \"" << c.mask << "\"";
}

class FormatMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(FormatMaskTest, ShowsTheCaption)
{
    EXPECT_EQ(formatMask(GetParam().value, GetParam().mask), GetParam().expected);
}

// For example, 2.675 is stored slightly below 2.675 yet must show "2.68", and 9.995 carries into
// "10.00". With "0.0#", 12.299 rounds to 12.30 and the trailing zero place is dropped, giving
// "12.3".
INSTANTIATE_TEST_SUITE_P(Captions, FormatMaskTest,
    testing::Values(
        // The statistics panel of the default synthetic sample.
        MaskCase{150.5, "0.0", "150.5"}, MaskCase{2.9011491975882, "0.00", "2.90"},
        MaskCase{-1.2, "0.00", "-1.20"}, MaskCase{-13.5, "0.00", "-13.50"},
        // A tiny negative result that rounds to zero shows no minus sign.
        MaskCase{-1.0e-17, "0.00", "0.00"}, MaskCase{-0.004, "0.00", "0.00"}, MaskCase{0.0, "0.0", "0.0"},
        // Halves round away from zero on the decimal form, not on the binary double.
        MaskCase{0.125, "0.00", "0.13"}, MaskCase{2.675, "0.00", "2.68"}, MaskCase{-2.675, "0.00", "-2.68"},
        MaskCase{2.5, "0", "3"}, MaskCase{-2.5, "0", "-3"}, MaskCase{0.05, "0.0", "0.1"},
        MaskCase{9.995, "0.00", "10.00"}, MaskCase{99.96, "0.0", "100.0"}, MaskCase{0.005, "0.00", "0.01"},
        MaskCase{0.0049999, "0.00", "0.00"},
        // At least one digit before the point.
        MaskCase{0.5, "0.00", "0.50"}, MaskCase{-0.5, "0.0", "-0.5"},
        // "0.0#": the second decimal only when it is not 0.
        MaskCase{12.3, "0.0#", "12.3"}, MaskCase{12.34, "0.0#", "12.34"}, MaskCase{12.0, "0.0#", "12.0"},
        MaskCase{12.345, "0.0#", "12.35"}, MaskCase{12.299, "0.0#", "12.3"}, MaskCase{-0.001, "0.0#", "0.0"},
        MaskCase{1.0e6, "0.0", "1000000.0"}, MaskCase{123456789.125, "0.00", "123456789.13"}));

TEST(FormatMask, NotFiniteGivesEmptyCaption)
{
    // NaN and infinity give an empty caption rather than any text.
    EXPECT_EQ(formatMask(std::numeric_limits<double>::quiet_NaN(), "0.00"), "");
    EXPECT_EQ(formatMask(std::numeric_limits<double>::infinity(), "0.0"), "");
}

struct ValCase {
    const char* text;
    double expected;
};

void PrintTo(const ValCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

class ValTest : public testing::TestWithParam<ValCase> {};

TEST_P(ValTest, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(val(GetParam().text), GetParam().expected);
}

// Reading stops at the first character that cannot continue a number, so "1,5" gives 1 and "3e"
// gives 3. inf, nan and the overflowing "1e999" all give 0.
INSTANTIATE_TEST_SUITE_P(Texts, ValTest,
    testing::Values(ValCase{"100", 100}, ValCase{"  2500", 2500}, ValCase{"\t-12.5 Ma", -12.5},
        ValCase{"1.5e3x", 1500}, ValCase{"3e", 3}, ValCase{".5", 0.5}, ValCase{"+7", 7},
        ValCase{"abc", 0}, ValCase{"", 0}, ValCase{"-", 0}, ValCase{".", 0}, ValCase{"1,5", 1},
        ValCase{"inf", 0}, ValCase{"nan", 0}, ValCase{"1e999", 0}));

TEST(ParseNumber, AcceptsOnlyAWholeFiniteNumber)
{
    // The result is an optional. Hexadecimal "0x10", the overflowing "1e400" and any trailing text
    // are refused, while "1e308" is still in range.
    EXPECT_EQ(parseNumber(" 12.5 "), 12.5);
    EXPECT_EQ(parseNumber("-3E2"), -300.0);
    EXPECT_EQ(parseNumber("1e308"), 1e308);
    for (const char* text : {"", " ", "12a", "1,5", "inf", "NaN", "0x10", "1e400", "--1", "3.3 CL version"})
        EXPECT_FALSE(parseNumber(text).has_value()) << text;
}

TEST(PlainText, IsTheShortestRoundTripForm)
{
    // -0.0 prints as "0", and 0.1 + 0.2 needs all 17 significant digits because any shorter text
    // would read back as a different double.
    EXPECT_EQ(plainText(100), "100");
    EXPECT_EQ(plainText(2500), "2500");
    EXPECT_EQ(plainText(0.5), "0.5");
    EXPECT_EQ(plainText(-0.0), "0");
    EXPECT_EQ(plainText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(plainText(std::nan("")), "");
}

}  // namespace
}  // namespace kelvara
