/*
 * Tests OptionsForm directly, without a replay. activate fills the text fields from values, a test
 * then overwrites the fields, and pressOk validates them and returns an outcome carrying either
 * the applied values or a refusal. A refusal comes with a beep flag, a focused field and, for some
 * checks, the offending field emptied. A parameterized table of OptionsCase rows pins down the
 * order of the checks, in which the first failing field wins. Two plain tests cover re-activation
 * and the decimal text of the applied values.
 */
#include <gtest/gtest.h>

#include "app/options_form.h"

namespace kelvara {
namespace {

// One table row. It holds the text typed into the fields, the expected refusal with its title,
// icon, beep and focused field, and the fields the check leaves behind. Rows that are accepted do
// not use title, focus or after.
struct OptionsCase {
    const char* name;
    OptionsFields entered;
    const char* message;  // "" when OK is accepted
    const char* title;
    MessageIcon icon;
    // True only in the rows whose text is refused as not numeric.
    bool beep;
    const char* focus;
    OptionsFields after;  // the fields as the check leaves them
};

// gtest calls this overload to print a row by its name in test names and failure output.
void PrintTo(const OptionsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixes the two checkboxes as chkFreqDist false and chkHorizLines true, the same order in which
// activate receives them.
OptionsFields fields(const char* maxElev, const char* maxFT, const char* minFT, const char* barW)
{
    return OptionsFields{maxElev, maxFT, minFT, barW, false, true};
}

constexpr auto kExclamation = MessageIcon::Exclamation;
const char* const kNotNumeric = "The entered valaue is not numeric!";
const char* const kAgeLimits = "The ages must lie between -10000 and 10000 Ma.";

class OptionsChecksTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsChecksTest, RefusesTheFirstBadFieldOrApplies)
{
    const OptionsCase& c = GetParam();
    OptionsForm form;
    // Every row starts from the same activated values, so only c.entered varies. Note that
    // activate takes the bin width as a number, not as text.
    form.activate("3000", "200", "100", 10, false, true);
    form.fields = c.entered;
    const auto outcome = form.pressOk();
    // An empty message marks a row that OK must accept: applied values, no message, and the form
    // hidden.
    if (*c.message == '\0') {
        ASSERT_TRUE(outcome.applied.has_value());
        EXPECT_FALSE(outcome.message.has_value());
        EXPECT_FALSE(form.visible());
        return;
    }
    // When OK is refused, the form stays open with focus on the row's field. Only the four text
    // fields are compared afterwards; the checkboxes are not.
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_FALSE(outcome.applied.has_value());
    EXPECT_EQ(*outcome.message, (Message{c.message, c.title, c.icon}));
    EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_EQ(form.focus(), c.focus);
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(form.fields.txtMaxElev, c.after.txtMaxElev);
    EXPECT_EQ(form.fields.txtMaxFT, c.after.txtMaxFT);
    EXPECT_EQ(form.fields.txtMinFT, c.after.txtMinFT);
    EXPECT_EQ(form.fields.txtBarW, c.after.txtBarW);
}

// The rows follow the checking sequence: the minimum age, then the maximum age, then whether the
// bins fit the range, then the maximum elevation, then a bin width above 1, and only then the
// ±10000 Ma limits. For the bins, a range of 20 with a width of 10 is refused while 9.9 is
// accepted. The last two rows show that a minimum of -5 and a bin width of 1 are reported before a
// maximum of 1e308 breaks the age limits.
INSTANTIATE_TEST_SUITE_P(Checks, OptionsChecksTest,
    testing::Values(
        OptionsCase{"unchanged", fields("3000", "200", "100", "10"), "", "", kExclamation, false, "", {}},
        OptionsCase{"minimum not numeric", fields("3000", "200", "abc", "10"), kNotNumeric, "", kExclamation, true,
                    "txtMinFT", fields("3000", "200", "", "10")},
        OptionsCase{"minimum empty counts as 0", fields("3000", "200", "", "10"), "", "", kExclamation, false, "", {}},
        OptionsCase{"minimum negative", fields("3000", "200", "-5", "10"),
                    "The minimum value must be a positive number!", "", kExclamation, false, "txtMinFT",
                    fields("3000", "200", "", "10")},
        OptionsCase{"minimum zero passes", fields("3000", "200", "0", "10"), "", "", kExclamation, false, "", {}},
        OptionsCase{"maximum not above minimum", fields("3000", "100", "100", "10"),
                    "The minimum value must be less than the maximum!", "", kExclamation, false, "txtMinFT",
                    fields("3000", "100", "", "10")},
        // A maximum that is not a number counts as 0 and first fails the range check, emptying the minimum.
        OptionsCase{"maximum not numeric", fields("3000", "abc", "100", "10"),
                    "The minimum value must be less than the maximum!", "", kExclamation, false, "txtMinFT",
                    fields("3000", "abc", "", "10")},
        OptionsCase{"maximum with trailing text", fields("3000", "200x", "100", "10"), kNotNumeric, "", kExclamation,
                    true, "txtMaxFT", fields("3000", "", "100", "10")},
        OptionsCase{"two bins do not fit", fields("3000", "20", "0", "10"), "Too short age range ot too broad bins!",
                    "", kExclamation, false, "txtMaxFT", fields("3000", "20", "0", "10")},
        OptionsCase{"bins of 9.9 fit", fields("3000", "20", "0", "9.9"), "", "", kExclamation, false, "", {}},
        OptionsCase{"maximum elevation not numeric", fields("3km", "200", "100", "10"), kNotNumeric, "", kExclamation,
                    true, "txtMaxElev", fields("", "200", "100", "10")},
        OptionsCase{"maximum elevation zero", fields("0", "200", "100", "10"),
                    "The maximum elevation must be a positive number!", "", kExclamation, false, "txtMaxElev",
                    fields("", "200", "100", "10")},
        OptionsCase{"maximum elevation empty", fields("", "200", "100", "10"),
                    "The maximum elevation must be a positive number!", "", kExclamation, false, "txtMaxElev",
                    fields("", "200", "100", "10")},
        OptionsCase{"bin width 1", fields("3000", "200", "100", "1"),
                    "Width of the bins on bar plot must be greater than 1 (usually 5, 10, 20...)", "Kelvara",
                    MessageIcon::None, false, "txtBarW", fields("3000", "200", "100", "1")},
        OptionsCase{"bin width text counts as 0", fields("3000", "200", "100", "abc"),
                    "Width of the bins on bar plot must be greater than 1 (usually 5, 10, 20...)", "Kelvara",
                    MessageIcon::None, false, "txtBarW", fields("3000", "200", "100", "abc")},
        OptionsCase{"bin width 1.5", fields("3000", "200", "100", "1.5"), "", "", kExclamation, false, "", {}},
        // After the nine checks, both ages must lie within 10000 Ma, where the statistics stay defined.
        OptionsCase{"ages of 0 to 10000 pass", fields("3000", "10000", "0", "10"), "", "", kExclamation, false, "", {}},
        OptionsCase{"maximum beyond 10000", fields("3000", "1e308", "100", "10"), kAgeLimits, "Kelvara", kExclamation,
                    false, "txtMaxFT", fields("3000", "1e308", "100", "10")},
        OptionsCase{"both beyond 10000", fields("3000", "30000", "20000", "10"), kAgeLimits, "Kelvara", kExclamation,
                    false, "txtMinFT", fields("3000", "30000", "20000", "10")},
        OptionsCase{"the nine checks come first", fields("3000", "1e308", "-5", "10"),
                    "The minimum value must be a positive number!", "", kExclamation, false, "txtMinFT",
                    fields("3000", "1e308", "", "10")},
        OptionsCase{"bin width before the age limits", fields("3000", "1e308", "100", "1"),
                    "Width of the bins on bar plot must be greater than 1 (usually 5, 10, 20...)", "Kelvara",
                    MessageIcon::None, false, "txtBarW", fields("3000", "1e308", "100", "1")}));

// A second activation overwrites every field, including unconfirmed typing, and writes the numeric
// bin width 12.5 as the text "12.5".
TEST(OptionsForm, ActivationRefillsEveryField)
{
    OptionsForm form;
    form.activate("3000", "200", "100", 10, false, true);
    form.fields.txtMinFT = "typed but not confirmed";
    form.activate("4000", "250", "50", 12.5, true, false);
    EXPECT_EQ(form.fields.txtMaxElev, "4000");
    EXPECT_EQ(form.fields.txtMaxFT, "250");
    EXPECT_EQ(form.fields.txtMinFT, "50");
    EXPECT_EQ(form.fields.txtBarW, "12.5");
    EXPECT_TRUE(form.fields.chkFreqDist);
    EXPECT_FALSE(form.fields.chkHorizLines);
}

// The applied captions are the parsed numbers printed again: " 2500" loses its space, "180.50"
// becomes "180.5" and "020" becomes "20". The bin width comes back as a double, and the checkboxes
// pass through unchanged.
TEST(OptionsForm, OkAppliesDecimalTextOfEachValue)
{
    OptionsForm form;
    form.activate("3000", "200", "100", 10, false, true);
    form.fields = OptionsFields{" 2500", "180.50", "020", "7.5", true, false};
    const auto outcome = form.pressOk();
    ASSERT_TRUE(outcome.applied.has_value());
    EXPECT_EQ(outcome.applied->maxElevCaption, "2500");
    EXPECT_EQ(outcome.applied->oldCaption, "180.5");
    EXPECT_EQ(outcome.applied->youngCaption, "20");
    EXPECT_EQ(outcome.applied->barWidth, 7.5);
    EXPECT_TRUE(outcome.applied->showFreqDist);
    EXPECT_FALSE(outcome.applied->showHorizLines);
}

}  // namespace
}  // namespace kelvara
