/*
 * Checks that OpenSETTINGfile reads a laboratory settings text into Settings: zeta tables, glass
 * values, irradiation list, geometry factor and histogram bin width. The text comes from
 * settingsText, whose SettingsParts can replace single fields; readSettings writes it to a
 * temporary file before loading. Invalid geometry factors and bin widths fall back to fixed
 * values, and the bin width also raises one notice. Further tests pin the separators, repeated
 * loads, a long irradiation list, the fixture file and the load-error message.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/load_messages.h"
#include "platform/text_file.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// On a failed load the test records the error and returns default Settings, so the comparisons
// that follow still run and fail.
Settings readSettings(const std::string& text)
{
    auto load = OpenSETTINGfile(writeTemporary("read.set", text));
    EXPECT_TRUE(load.ok()) << (load.ok() ? "" : load.error().describe());
    return load.ok() ? load.value().settings : Settings{};
}

TEST(OpenSETTINGfile, ReadsEveryTableOfTheLaboratory)
{
    const Settings settings = readSettings(settingsText());
    EXPECT_EQ(settings.DataFolder, Value::text("/data/fission-tracks"));
    EXPECT_EQ(settings.ZetaFromSetting, Value::integer(1));
    EXPECT_EQ(settings.LambdaF, 0.846);
    // Rows are glasses 1 to 6 and columns minerals 1 to 3, the transpose of
    // ZetaTab[mineral][glass]; row and column 0 are unused.
    const double zeta[7][4] = {{}, {0, 0, 120, 90}, {0, 0, 130, 100}, {0, 340, 0, 0}, {0, 300, 110, 95},
        {0, 350, 0, 0}, {0, 0, 0, 0}};
    for (std::size_t glass = 1; glass <= 6; ++glass)
        for (std::size_t mineral = 1; mineral <= 3; ++mineral)
            EXPECT_EQ(settings.ZetaTab[mineral][glass], zeta[glass][mineral]) << mineral << "/" << glass;
    // Value keeps integer and decimal fields apart: 3.5 reads as a number, 8 as an integer.
    EXPECT_EQ(settings.ZetaSDTab[2][2], Value::number(3.5));
    EXPECT_EQ(settings.ZetaSDTab[1][3], Value::integer(8));
    EXPECT_EQ(settings.BarWidth, 10);
    EXPECT_EQ(settings.OtherGlassName, Value::text("IRMM-541"));
    EXPECT_EQ(settings.GlassU[3], Value::number(12.17));
    EXPECT_EQ(settings.GlassU[6], Value::number(0.823));
    EXPECT_EQ(settings.MinUZeta[3], Value::number(1.2));
    EXPECT_EQ(settings.MinUAct[1], Value::number(0.9));
    EXPECT_EQ(settings.GeomFactor, 0.5);
    // IrrLast is the last index, 3 for four codes; a code may be text such as "T9-12".
    EXPECT_EQ(settings.IrrLast(), 3);
    EXPECT_EQ(settings.IrrCode,
        (std::vector<Value>{Value::integer(201), Value::integer(205), Value::integer(207), Value::text("T9-12")}));
    EXPECT_EQ(settings.IrrND[3], Value::integer(3322));
}

TEST(OpenSETTINGfile, NoRowBelongsToTheActivationGlassOrTheOtherMineral)
{
    const Settings settings = readSettings(settingsText());
    // Mineral indices 0 and 4 and glass indices 0 and 7 never receive a value.
    for (std::size_t glass = 0; glass < 8; ++glass) {
        EXPECT_EQ(settings.ZetaTab[4][glass], 0);
        EXPECT_EQ(settings.ZetaTab[0][glass], 0);
    }
    for (std::size_t mineral = 0; mineral < 5; ++mineral) {
        EXPECT_EQ(settings.ZetaTab[mineral][7], 0);
        EXPECT_EQ(settings.ZetaTab[mineral][0], 0);
    }
}

struct GeometryCase {
    const char* field;
    double expected;
};

void PrintTo(const GeometryCase& c, std::ostream* os)
{
    *os << "field \"" << c.field << "\"";
}

class GeometryFactorTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryFactorTest, ZeroEmptyOrTextGivesOneHalf)
{
    SettingsParts parts;
    parts.geomFactor = GetParam().field;
    EXPECT_EQ(readSettings(settingsText(parts)).GeomFactor, GetParam().expected);
}

// Zero, an empty field, quoted text and bare text all give 0.5; other numbers are kept, 1
// included.
INSTANTIATE_TEST_SUITE_P(Fields, GeometryFactorTest,
    testing::Values(GeometryCase{"0", 0.5}, GeometryCase{"", 0.5}, GeometryCase{"\"none\"", 0.5},
        GeometryCase{"abc", 0.5}, GeometryCase{"0.62", 0.62}, GeometryCase{"1", 1}));

struct BarWidthCase {
    const char* field;
    double expected;
    // The value as the notice quotes it; nullptr when no notice is due.
    const char* quoted;
};

void PrintTo(const BarWidthCase& c, std::ostream* os)
{
    *os << "field \"" << c.field << "\"";
}

class BarWidthTest : public testing::TestWithParam<BarWidthCase> {};

TEST_P(BarWidthTest, AWidthThatIsNotANumberAboveOneBecomesTenWithANotice)
{
    SettingsParts parts;
    parts.barWidth = GetParam().field;
    auto load = OpenSETTINGfile(writeTemporary("bar.set", settingsText(parts)));
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.value().settings.BarWidth, GetParam().expected);
    // A width above 1 loads without any notice.
    if (!GetParam().quoted) {
        EXPECT_TRUE(load.value().notices.empty());
        return;
    }
    ASSERT_EQ(load.value().notices.size(), 1u);
    EXPECT_EQ(load.value().notices[0],
        (Message{"The histogram bin width of the SETTING file is not a number above 1: \"" + std::string(GetParam().quoted)
                + "\"\r\rThe histogram will be drawn with a bin width of 10 Ma.",
            "Kelvara", MessageIcon::Exclamation}));
}

// 2.5 is kept, so no whole number is needed above 1. The fields 1, 0, a negative number, an empty
// field and quoted text give 10, and the notice quotes text without its quotes.
INSTANTIATE_TEST_SUITE_P(Fields, BarWidthTest,
    testing::Values(BarWidthCase{"10", 10, nullptr}, BarWidthCase{"5", 5, nullptr}, BarWidthCase{"2.5", 2.5, nullptr},
        BarWidthCase{"1", 10, "1"}, BarWidthCase{"0", 10, "0"}, BarWidthCase{"-20", 10, "-20"},
        BarWidthCase{"", 10, ""}, BarWidthCase{"\"wide\"", 10, "wide"}));

TEST(OpenSETTINGfile, AHeaderWithoutIrradiationsGivesAnEmptyList)
{
    SettingsParts parts;
    parts.irradiations = "";
    const Settings settings = readSettings(settingsText(parts));
    EXPECT_TRUE(settings.IrrCode.empty());
    EXPECT_EQ(settings.IrrLast(), -1);
}

TEST(OpenSETTINGfile, ReadingTheSameFileTwiceGivesTheSameList)
{
    const std::string path = writeTemporary("twice.set", settingsText());
    auto first = OpenSETTINGfile(path);
    // The second load must still end at index 3, not extend the first load's list.
    auto second = OpenSETTINGfile(path);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(second.value().settings.IrrLast(), 3);
    EXPECT_EQ(first.value().settings, second.value().settings);
}

TEST(OpenSETTINGfile, OnlyTheOrderOfFieldsCounts)
{
    std::string spread = settingsText();
    // Commas become line breaks here and line breaks commas below; both must read the same, so the
    // reader treats the two separators alike.
    std::replace(spread.begin(), spread.end(), ',', '\n');
    std::string joined = settingsText();
    std::replace(joined.begin(), joined.end(), '\n', ',');
    // pop_back removes the last character, so the joined text does not end with a separator.
    joined.pop_back();
    const Settings expected = readSettings(settingsText());
    EXPECT_EQ(readSettings(spread), expected);
    EXPECT_EQ(readSettings(joined), expected);
}

TEST(OpenSETTINGfile, TheIrradiationListHasNoLimit)
{
    SettingsParts parts;
    parts.irradiations.clear();
    // Each line holds a code and an ND of 4000 + code.
    for (int code = 1; code <= 450; ++code)
        parts.irradiations += std::to_string(code) + "," + std::to_string(4000 + code) + "\n";
    const Settings settings = readSettings(settingsText(parts));
    EXPECT_EQ(settings.IrrLast(), 449);
    EXPECT_EQ(settings.IrrCode[449], Value::integer(450));
    // Index 300 holds code 301, so its ND is 4000 + 301 = 4301.
    EXPECT_EQ(settings.IrrND[300], Value::integer(4301));
}

// The command-line tests read the same laboratory from a fixture file.
TEST(OpenSETTINGfile, TheFixtureFileHoldsTheLaboratoryOfTheTests)
{
    // lab.set must equal settingsText byte for byte, so any change to settingsText needs the
    // fixture changed too.
    EXPECT_EQ(readTextFile(fixture("lab.set")).value(), settingsText());
}

TEST(OpenSETTINGfile, AFailedLoadIsReportedWithTheProgramTitle)
{
    // The path sits between "file: " and " ," unchanged, and the title comes from kProgramTitle.
    EXPECT_EQ(loadErrorMessage("/home/ana/cl-base.set", kProgramTitle),
        (Message{"Error occurred while trying to load file: /home/ana/cl-base.set , please retry or check the file.",
            "Kelvara", MessageIcon::Exclamation}));
}

}  // namespace
}  // namespace kelvara
