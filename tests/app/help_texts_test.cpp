/*
 * Checks the help texts by index. Items 0, 1 and 3 have text and the others have none. Paragraphs
 * are separated by "\r\r" and never by '\n', and text is checked at the start, the middle, the end
 * or as a whole.
 */
#include <gtest/gtest.h>

#include "app/help_texts.h"

namespace kelvara {
namespace {

TEST(HelpTexts, ParagraphsAreSeparatedByTwoCarriageReturns)
{
    const std::string scope = helpText(0).value();
    EXPECT_TRUE(scope.starts_with("Kelvara is a Windows program to synthetize age-provenance data."));
    EXPECT_NE(scope.find("rock column.\r\rThe synthetic age distribution can be created simply by mouse clicks on "
                         "the elevation/frequency and age/elevatioon plots.\r\r"),
              std::string::npos);
    EXPECT_TRUE(scope.ends_with("The synthetic data are can be biassed by random selection of crystals or adding some "
                                "random error.\r\r"));
    // Carriage returns only: no line feed appears anywhere in the text.
    EXPECT_EQ(scope.find('\n'), std::string::npos);
}

// The whole text is compared, including the last paragraph, which has no trailing "\r\r".
TEST(HelpTexts, ColorKeyIsExact)
{
    EXPECT_EQ(helpText(1).value(),
              "Green: real hypsometry of some given mountains; distribution from the data library.\r\r"
              "Blue: synthetic data.\r\r"
              "Red: single grain fission track age distribution in a sample (present version opens only Cordleaf "
              "format data files placed into the 'C\\CL-DATA' directory.\r\r"
              "Thanks for their kind permission.");
}

TEST(HelpTexts, ThanksCreditsTheInverseNormalAndTheHypsometry)
{
    const std::string thanks = helpText(3).value();
    EXPECT_NE(thanks.find("Acklam"), std::string::npos);
    // The text ends on a closing line with no trailing carriage returns.
    EXPECT_TRUE(thanks.ends_with("\r\rThanks for their kind permission."));
    // credit line, CR, address, CR CR, reference, CR CR, closing line
    EXPECT_EQ(std::count(thanks.begin(), thanks.end(), '\r'), 5);
}

// -1 and 4 test both ends of the range, and 2 tests the gap between items that have text.
TEST(HelpTexts, OnlyItemsZeroOneAndThreeHaveText)
{
    for (int item : {-1, 2, 4})
        EXPECT_FALSE(helpText(item).has_value()) << item;
}

}  // namespace
}  // namespace kelvara
