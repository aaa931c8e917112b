/*
 * Checks how OpenDATAfile reads a data file of either layout into a SampleLoad: header values,
 * zeta, area, dosimeter density, per-grain counts and extra columns, and the mineral and glass
 * codes it derives from exact names. Each test reads either a fixture or text built by olderLayout
 * and written with writeTemporary, always through loadData. Besides the sample, a load carries
 * notices, in the order they arose, about a zeta missing from the settings or an unlisted
 * irradiation code. It also carries a settingsChange that takes effect only once applyTo is called
 * on the settings.
 */
#include <gtest/gtest.h>

#include "data/data_file.h"
#include "data/load_messages.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// A failed load is recorded as a non-fatal test failure, and the caller then gets a default
// SampleLoad, so value() is read only when ok() holds.
SampleLoad loadData(const std::string& path, const Settings& settings)
{
    auto load = OpenDATAfile(path, settings);
    EXPECT_TRUE(load.ok()) << (load.ok() ? "" : load.error().describe());
    return load.ok() ? std::move(load.value()) : SampleLoad{};
}

// An older-layout file with the given irradiation, zeta, glass and mineral fields and two grains.
std::string olderLayout(const std::string& irradiation, const std::string& glass, const std::string& mineral)
{
    // The records in order are: the grain count 2 with the first two header texts; two more header
    // texts and the irradiation; zeta 125, its deviation 3 and the area 100; the dosimeter density
    // 4.85, glass and mineral; then one Ns, Ni, squares line per grain. Callers supply any quotes
    // themselves, so an unquoted field reads as a number or as bare text.
    return "2,\"S\",\"test\"\n\"Tester\",\"2024\"," + irradiation + "\n125,3,100\n4.85," + glass + "," + mineral
        + "\n40,30,20\n20,25,18\n";
}

TEST(OpenDATAfile, ReadsTheVersion33Layout)
{
    const SampleLoad load = loadData(fixture("version33.zir"), settingsFrom());
    const MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.Ngrain, 5);
    EXPECT_EQ(sample.NgrainUsed, 5);
    EXPECT_EQ(sample.DAThdr1, Value::text("T-33"));
    EXPECT_EQ(sample.DAThdr2, Value::text("Zircon test separate"));
    EXPECT_EQ(sample.DAThdr3, Value::text("Tester"));
    EXPECT_EQ(sample.DAThdr4, Value::text("2024-01-15"));
    EXPECT_EQ(sample.DATirr, Value::integer(207));
    EXPECT_EQ(sample.DAThdr6, Value::text("Locality"));
    EXPECT_EQ(sample.DAThdr7, Value::text("Unit"));
    EXPECT_EQ(sample.DAThdr8, Value::text("1250x"));
    // The settings' zeta for zircon on CN_1 replaces the file's 125.
    EXPECT_EQ(sample.DATzeta, 120);
    // The deviation stays the file's 3.2 even though the zeta was replaced; it is held as a float,
    // hence 3.2f.
    EXPECT_EQ(sample.DATzetaSD, 3.2f);
    EXPECT_EQ(sample.DATsqArea, 76.56);
    EXPECT_EQ(sample.DATrhoD, 4.85);
    EXPECT_EQ(sample.DATglass, Value::text("CN_1"));
    EXPECT_EQ(sample.DATmineral, Value::text("Zircon"));
    EXPECT_EQ(sample.MineralCode, 2);
    EXPECT_EQ(sample.GlassCode, 1);
    EXPECT_EQ(sample.SampleKind, kSingleSample);
    EXPECT_EQ(sample.FileTitle, "version33.zir");
    // Index 0 is padding, because grain arrays are numbered from 1, as the loop from 1 to 5 reads
    // them.
    const double ns[] = {0, 40, 1e-7, 55, 80, 33};
    const double ni[] = {0, 30, 12, 0, 40, 35};
    const float squares[] = {0, 20, 15, 18, 25, 30};
    for (int grain = 1; grain <= 5; ++grain) {
        EXPECT_EQ(sample.DATns[grain], ns[grain]) << grain;
        EXPECT_EQ(sample.DATni[grain], ni[grain]) << grain;
        EXPECT_EQ(sample.DATsq[grain], squares[grain]) << grain;
    }
    // DATcol holds each grain's extra columns by grain and then column, and each cell keeps its
    // own type (text, number or integer). A cell left blank in the file is empty.
    EXPECT_EQ(sample.DATcol[1][0], Value::text("Z1"));
    EXPECT_EQ(sample.DATcol[1][1], Value::number(1.5));
    EXPECT_EQ(sample.DATcol[2][3], Value::text("a"));
    EXPECT_EQ(sample.DATcol[5][8], Value::integer(9));
    EXPECT_TRUE(sample.DATcol[3][8].isEmpty());
    EXPECT_TRUE(load.notices.empty());
    // CN_1 is a listed glass, so the load asks for no change to the settings' other glass name.
    EXPECT_FALSE(load.settingsChange.OtherGlassName);
}

TEST(OpenDATAfile, ReadsTheOlderLayout)
{
    const SampleLoad load = loadData(fixture("older-layout.apa"), settingsFrom());
    const MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.Ngrain, 4);
    EXPECT_EQ(sample.DAThdr1, Value::text("T-OLD"));
    EXPECT_EQ(sample.DAThdr2, Value::text("Apatite test"));
    EXPECT_EQ(sample.DAThdr3, Value::text("Tester"));
    EXPECT_EQ(sample.DAThdr4, Value::text("2024-01-16"));
    EXPECT_EQ(sample.DATirr, Value::integer(205));
    EXPECT_EQ(sample.DATzeta, 340);
    EXPECT_EQ(sample.DATzetaSD, 8.5f);
    EXPECT_EQ(sample.DATsqArea, 100);
    EXPECT_EQ(sample.DATrhoD, 12.4);
    EXPECT_EQ(sample.MineralCode, 1);
    EXPECT_EQ(sample.GlassCode, 3);
    EXPECT_EQ(sample.DATns[2], 1e-7);
    EXPECT_EQ(sample.DATni[4], 55);
    EXPECT_TRUE(load.notices.empty());
}

struct LayoutCase {
    const char* text;
    const char* hdr1;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.text;
}

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

// In the first case the second field is empty and the mark is present, so hdr1 comes from the next
// record. A filled second field keeps the older layout and is hdr1 itself. A different mark text
// with an empty field also keeps the older layout, leaving hdr1 empty.
TEST_P(LayoutTest, OnlyAnEmptyFieldBeforeTheMarkSelectsVersion33)
{
    const SampleLoad load = loadData(writeTemporary("layout.zir", GetParam().text), settingsFrom());
    EXPECT_EQ(load.sample.DAThdr1.toText(), GetParam().hdr1);
}

INSTANTIATE_TEST_SUITE_P(FirstRecords, LayoutTest,
    testing::Values(LayoutCase{"1,,\"3.3 CL version\",,,,,,,,,\n\"new\",,,,207,,,,,,,\n125,3,100,4.85,\"CN_1\","
                               "\"Zircon\",,,,,,\n,,,,,,,,,,,\n10,10,10,,,,,,,,,\n",
                        "new"},
        LayoutCase{"1,\"old\",\"3.3 CL version\"\n,,207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n10,10,10\n", "old"},
        LayoutCase{"1,,\"3.3 CL\"\n,,207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n10,10,10\n", ""}));

struct CodeCase {
    const char* field;
    int code;
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.field;
}

class MineralCodeTest : public testing::TestWithParam<CodeCase> {};

// Only the three exact names map to 1, 2 and 3; a lower-case name, a trailing space, another
// mineral, a number or an empty field all give 4.
TEST_P(MineralCodeTest, ComparesTheNameExactly)
{
    const SampleLoad load = loadData(
        writeTemporary("mineral.zir", olderLayout("207", "\"CN_1\"", GetParam().field)), settingsFrom());
    EXPECT_EQ(load.sample.MineralCode, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Names, MineralCodeTest,
    testing::Values(CodeCase{"\"Apatite\"", 1}, CodeCase{"\"Zircon\"", 2}, CodeCase{"\"Sphene\"", 3},
        CodeCase{"\"apatite\"", 4}, CodeCase{"\"Zircon \"", 4}, CodeCase{"\"Monazite\"", 4}, CodeCase{"2", 4},
        CodeCase{"", 4}));

class GlassCodeTest : public testing::TestWithParam<CodeCase> {};

// Listed glass names get their own codes. Any other name, including the settings' own other glass
// IRMM-541, gets 4 and a settingsChange carrying the file's glass name, which applyTo writes into
// the settings; without that change the name stays IRMM-541.
TEST_P(GlassCodeTest, AnyOtherGlassBecomesTheOtherGlassOfTheSettings)
{
    Settings settings = settingsFrom();
    const SampleLoad load = loadData(
        writeTemporary("glass.zir", olderLayout("207", GetParam().field, "\"Zircon\"")), settings);
    EXPECT_EQ(load.sample.GlassCode, GetParam().code);
    EXPECT_EQ(load.settingsChange.OtherGlassName.has_value(), GetParam().code == 4);
    load.settingsChange.applyTo(settings);
    const Value expectedName = GetParam().code == 4 ? load.sample.DATglass : Value::text("IRMM-541");
    EXPECT_EQ(settings.OtherGlassName, expectedName);
}

INSTANTIATE_TEST_SUITE_P(Names, GlassCodeTest,
    testing::Values(CodeCase{"\"CN_1\"", 1}, CodeCase{"\"CN_2\"", 2}, CodeCase{"\"CN_5\"", 3},
        CodeCase{"\"NBS_962\"", 5}, CodeCase{"\"NBS_963\"", 6}, CodeCase{"\"Activation\"", 7},
        CodeCase{"\"CN-5\"", 4}, CodeCase{"\"cn_1\"", 4}, CodeCase{"\"IRMM-541\"", 4}));

const std::string kZetaNoticeStart = "The actual default is to calculate the age with the zeta of the SETTING file. "
                                     "However, there is no zeta in the SETTING file for the mineral / glass pair of: \r\r";

// NBS_962 on zircon has no zeta in the settings, so the file's 125 is kept and a single notice
// names the mineral and glass, with four spaces between them.
TEST(OpenDATAfile, WithoutAZetaInTheSettingsTheFileZetaStaysWithANotice)
{
    const SampleLoad load
        = loadData(writeTemporary("nbs.zir", olderLayout("207", "\"NBS_962\"", "\"Zircon\"")), settingsFrom());
    EXPECT_EQ(load.sample.DATzeta, 125);
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_EQ(load.notices[0], (Message{kZetaNoticeStart + "Zircon    NBS_962\r\rThe age will be calculated with the "
                                                            "zeta of the DATA file.",
                                   "Kelvara", MessageIcon::Exclamation}));
}

// With the default settings, the positive cell for zircon on CN_1 gives 120, and a negative cell
// keeps the file's 125 without a notice. An integer 0, the text "1" and an empty value in the flag
// all keep the file's zeta, and even with the cell at 0 they raise no notice.
TEST(OpenDATAfile, ZetaSourceFollowsTheSettingsFlagAndTheSignOfTheCell)
{
    const std::string path = writeTemporary("zeta.zir", olderLayout("207", "\"CN_1\"", "\"Zircon\""));
    Settings settings = settingsFrom();
    EXPECT_EQ(loadData(path, settings).sample.DATzeta, 120);
    settings.ZetaTab[2][1] = -5;
    SampleLoad negative = loadData(path, settings);
    EXPECT_EQ(negative.sample.DATzeta, 125);
    EXPECT_TRUE(negative.notices.empty());
    for (const Value& flag : {Value::integer(0), Value::text("1"), Value{}}) {
        settings.ZetaFromSetting = flag;
        settings.ZetaTab[2][1] = 0;
        const SampleLoad fromFile = loadData(path, settings);
        EXPECT_EQ(fromFile.sample.DATzeta, 125) << flag.toText();
        EXPECT_TRUE(fromFile.notices.empty());
    }
}

// The steps are joined by \r\r, as in the zeta notice, and the code shown in front of this text is
// the field's value without quotes.
const std::string kIrradiationNoticeEnd
    = ".\r\rThis irradiation code does not exist in the list of the setting file."
      "\r\r1) Close the data file (it is loaded, but 'invisible')."
      "\r\r2) Go to Settings menu 'ND values of Irradiations'."
      "\r\r3) Type the irradiation code, ND and save the setting file.\r\r4) Open the data file again.\r\r";

struct IrradiationCase {
    const char* field;
    bool listed;
    const char* shown;
};

void PrintTo(const IrradiationCase& c, std::ostream* os)
{
    *os << c.field;
}

class IrradiationTest : public testing::TestWithParam<IrradiationCase> {};

// Codes compare by value and type: 207 and 207.0 match the listed number, and T9-12 matches with
// or without quotes. A quoted "207" is text and misses, as do a different case, an unlisted number
// and an empty field, each reported under the title CORDLEAF rather than Kelvara.
TEST_P(IrradiationTest, CodesCompareAsValues)
{
    const SampleLoad load
        = loadData(writeTemporary("irr.zir", olderLayout(GetParam().field, "\"CN_1\"", "\"Zircon\"")), settingsFrom());
    if (GetParam().listed) {
        EXPECT_TRUE(load.notices.empty());
        return;
    }
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_EQ(load.notices[0],
        (Message{"The opened data file contains an irradiation code: " + std::string(GetParam().shown)
                + kIrradiationNoticeEnd,
            "CORDLEAF", MessageIcon::Exclamation}));
    // The sample is loaded all the same.
    EXPECT_EQ(load.sample.Ngrain, 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, IrradiationTest,
    testing::Values(IrradiationCase{"207", true, ""}, IrradiationCase{"207.0", true, ""},
        IrradiationCase{"\"T9-12\"", true, ""}, IrradiationCase{"T9-12", true, ""},
        IrradiationCase{"\"207\"", false, "207"}, IrradiationCase{"\"t9-12\"", false, "t9-12"},
        IrradiationCase{"999", false, "999"}, IrradiationCase{"", false, ""}));

TEST(OpenDATAfile, AnEmptyIrradiationListReportsEveryCode)
{
    // With no irradiation codes in the settings, even 201 draws the notice.
    SettingsParts parts;
    parts.irradiations = "";
    const SampleLoad load
        = loadData(writeTemporary("none.zir", olderLayout("201", "\"CN_1\"", "\"Zircon\"")), settingsFrom(parts));
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_EQ(load.notices[0].title, "CORDLEAF");
}

TEST(OpenDATAfile, AnActivationSampleTakesItsFluenceAndNeverTheIrradiationNotice)
{
    // The activation glass has a fluence read for it and skips the irradiation check.
    const SampleLoad load = loadData(fixture("activation.min"), settingsFrom());
    EXPECT_EQ(load.sample.GlassCode, kActivationGlass);
    EXPECT_EQ(load.sample.DATfluence, 0.5);
    // No zeta of the settings belongs to glass code 7: the zeta notice, not the irradiation one.
    ASSERT_EQ(load.notices.size(), 1u);
    EXPECT_EQ(load.notices[0].text,
        kZetaNoticeStart + "Apatite    Activation\r\rThe age will be calculated with the zeta of the DATA file.");
}

TEST(OpenDATAfile, NoticesComeInTheOrderOfTheLoad)
{
    // Code 999 and NBS_962 raise both notices, and the zeta one, titled Kelvara, comes before the
    // irradiation one.
    const SampleLoad load
        = loadData(writeTemporary("both.zir", olderLayout("999", "\"NBS_962\"", "\"Zircon\"")), settingsFrom());
    ASSERT_EQ(load.notices.size(), 2u);
    EXPECT_EQ(load.notices[0].title, "Kelvara");
    EXPECT_EQ(load.notices[1].title, "CORDLEAF");
}

TEST(OpenDATAfile, ASmallerSampleReplacesALargerOne)
{
    // Assigning the second load replaces the whole sample, so no counts of grains 5 to 40 from the
    // first remain; DATns[5] is back to 0.
    std::string forty = "40,\"big\",\"\"\n,,207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n";
    for (int grain = 0; grain < 40; ++grain)
        forty += "30,30,20\n";
    MeasuredData current = loadData(writeTemporary("forty.zir", forty), settingsFrom()).sample;
    ASSERT_EQ(current.Ngrain, 40);
    current = loadData(fixture("older-layout.apa"), settingsFrom()).sample;
    EXPECT_EQ(current.Ngrain, 4);
    EXPECT_EQ(current.NgrainUsed, 4);
    EXPECT_EQ(current.DATns[5], 0);
}

TEST(OpenDATAfile, ASampleOfTheLargestSizeLoads)
{
    // The last grain sits at index kMaxGrains, so grain arrays hold kMaxGrains + 1 entries with
    // index 0 unused.
    const SampleLoad load = loadData(fixture("grains-300.zir"), settingsFrom());
    EXPECT_EQ(load.sample.Ngrain, kMaxGrains);
    EXPECT_EQ(load.sample.DATcol[kMaxGrains][0], Value::text("Z300"));
}

TEST(OpenDATAfile, AFailedLoadIsReportedWithTheCountingProgramsTitle)
{
    // The title comes from the passed kCordleafTitle, and the path appears verbatim between the
    // fixed phrases.
    EXPECT_EQ(loadErrorMessage("/data/x.zir", kCordleafTitle),
        (Message{"Error occurred while trying to load file: /data/x.zir , please retry or check the file.", "CORDLEAF",
            MessageIcon::Exclamation}));
}

}  // namespace
}  // namespace kelvara
