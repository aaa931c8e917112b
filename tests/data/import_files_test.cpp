/*
 * Checks the readers of grain-age files (an older layout and version 3.3, as single or composite
 * samples) and of Binomfit files. Each test verifies the header values, mineral and glass codes,
 * grain arrays and the settings change a load carries. The loaded helper unwraps either reader's
 * result, and some tests go on to run CALCnumbersDAT or to apply the settings change.
 */
#include <gtest/gtest.h>

#include "data/binomfit_file.h"
#include "data/grain_age_file.h"
#include "data/measured_ages.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// Accepts any reader result with ok, error and value, and moves the SampleLoad out. On failure it
// returns an empty one after recording a failure.
template <class Load>
SampleLoad loaded(Load&& load)
{
    EXPECT_TRUE(load.ok()) << (load.ok() ? "" : load.error().describe());
    return load.ok() ? std::move(load.value()) : SampleLoad{};
}

TEST(OpenGrainAgeFile, ReadsASingleSampleOfTheOlderLayout)
{
    const SampleLoad load = loaded(OpenGrainAgeFile(fixture("single.gra"), 5));
    const MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.Ngrain, 3);
    EXPECT_EQ(sample.NgrainUsed, 3);
    EXPECT_EQ(sample.DAThdr1, Value::text("G-OLD"));
    EXPECT_EQ(sample.DAThdr2, Value::text("Zircon grains"));
    EXPECT_EQ(sample.DAThdr4, Value::text("2024-02-01"));
    EXPECT_EQ(sample.DAThdr3, Value::text("Tester"));
    EXPECT_EQ(sample.DATzeta, 120);
    EXPECT_EQ(sample.DATzetaSD, 3.0f);
    EXPECT_EQ(sample.DATmineral, Value::text("Zircon"));
    EXPECT_EQ(sample.DATirr, Value::integer(207));
    EXPECT_EQ(sample.DATrhoD, 4.85);
    EXPECT_EQ(sample.DATglass, Value::text("CN_1"));
    EXPECT_EQ(sample.DATsqArea, 76.56);
    EXPECT_EQ(sample.MineralCode, 2);
    EXPECT_EQ(sample.GlassCode, 1);
    EXPECT_EQ(sample.SampleKind, kSingleSample);
    EXPECT_EQ(sample.FileTitle, "single.gra");
    // A grain with no spontaneous tracks is held as 1e-7 rather than 0.
    EXPECT_EQ(sample.DATns[2], 1e-7);
    EXPECT_EQ(sample.DATni[2], 12);
    EXPECT_EQ(sample.DATsq[3], 25);
    EXPECT_EQ(sample.DATage[1], 60.0);
    EXPECT_EQ(sample.DATrhoS[3], 41.7973);
    EXPECT_TRUE(load.notices.empty());
}

TEST(OpenGrainAgeFile, ASingleSampleGetsItsAgesFromItsCounts)
{
    SampleLoad load = loaded(OpenGrainAgeFile(fixture("single.gra"), 0));
    const MeasuredStatistics statistics = CALCnumbersDAT(load.sample, settingsFrom(), AgeConstants{});
    EXPECT_TRUE(statistics.computed);
    EXPECT_NE(load.sample.DATage[1], 60.0);
    // CALCnumbersDAT recomputes the density from the counts: 40 / (20 · 76.56 · 0.001) = 40 /
    // 1.5312 ≈ 26.12.
    EXPECT_NEAR(*load.sample.DATrhoS[1], 40 / (20 * 76.56 * 0.001), 1e-12);
}

TEST(OpenGrainAgeFile, ReadsTheVersion33Layout)
{
    const SampleLoad load = loaded(OpenGrainAgeFile(fixture("version33.gra"), 0));
    const MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.Ngrain, 3);
    EXPECT_EQ(sample.DAThdr1, Value::text("G-33"));
    EXPECT_EQ(sample.DAThdr2, Value::text("Zircon grains"));
    EXPECT_EQ(sample.DAThdr4, Value::text("2024-02-02"));
    EXPECT_EQ(sample.DAThdr3, Value::text("Tester"));
    EXPECT_EQ(sample.DAThdr6, Value::text("Locality"));
    EXPECT_EQ(sample.DAThdr7, Value::text("Unit"));
    EXPECT_EQ(sample.DAThdr8, Value::text("1250x"));
    EXPECT_EQ(sample.DATirr, Value::text("T9-12"));
    EXPECT_EQ(sample.GlassCode, 5);
    EXPECT_EQ(sample.DATcol[1][0], Value::number(1.5));
    EXPECT_EQ(sample.DATcol[3][8], Value::text("last"));
    EXPECT_EQ(sample.SampleKind, kSingleSample);
}

TEST(OpenGrainAgeFile, ACompositeSampleKeepsItsAgesTheGlassCodeAndShowsNoStatistics)
{
    // The glass code the sample ends with equals the 3 passed to the reader, and no other-glass
    // name is set.
    SampleLoad load = loaded(OpenGrainAgeFile(fixture("composite.gra"), 3));
    MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.SampleKind, kCompositeSample);
    EXPECT_EQ(sample.GlassCode, 3);
    EXPECT_EQ(sample.MineralCode, 2);
    EXPECT_FALSE(load.settingsChange.OtherGlassName);
    EXPECT_EQ(sample.DATrhoD, 0);
    EXPECT_EQ(sample.DATsqArea, 0);

    // For a composite sample, CALCnumbersDAT leaves the stored ages alone and shows only the grain
    // count "4" among its captions.
    const MeasuredStatistics statistics = CALCnumbersDAT(sample, settingsFrom(), AgeConstants{});
    // Index 0 is a placeholder, because grains are numbered from 1.
    const double ages[] = {0, 12.5, 30.1, 55.0, 81.2};
    for (int grain = 1; grain <= 4; ++grain)
        EXPECT_EQ(sample.DATage[grain], ages[grain]);
    EXPECT_EQ(sample.DATrhoI[4], 10.4493);
    EXPECT_FALSE(statistics.computed);
    EXPECT_FALSE(statistics.drawMeasuredPoint);
    EXPECT_EQ(statistics.captions, (MeasuredCaptions{"4", "", "", "", "", "", ""}));
}

TEST(OpenBinomfitFile, ReadsTitleCommentsCalibrationAndGrains)
{
    const SampleLoad load = loaded(OpenBinomfitFile(fixture("comments.ftz")));
    const MeasuredData& sample = load.sample;
    EXPECT_EQ(sample.DAThdr1, Value::text("Test sample FT-1 zircon"));
    // The last comment line wins; the RhoD after it keeps its first digit.
    EXPECT_EQ(sample.DAThdr2, Value::text(" second comment"));
    EXPECT_EQ(sample.DATrhoD, 4.85);
    EXPECT_EQ(sample.DATzeta, 120);
    EXPECT_EQ(sample.DATzetaSD, 3.0f);
    EXPECT_EQ(sample.DATsqArea, 100);
    EXPECT_EQ(sample.Ngrain, 3);
    EXPECT_EQ(sample.NgrainUsed, 3);
    EXPECT_EQ(sample.DATns[2], 1e-7);
    EXPECT_EQ(sample.DATni[3], 40);
    EXPECT_EQ(sample.DATirr, Value::text("#phantom"));
    EXPECT_EQ(sample.DATmineral, Value::text("Zircon"));
    EXPECT_EQ(sample.MineralCode, 2);
    EXPECT_EQ(sample.DATglass, Value::text("Unknown"));
    EXPECT_EQ(sample.GlassCode, kOtherGlass);
    EXPECT_EQ(sample.SampleKind, kSingleSample);
    EXPECT_EQ(sample.FileTitle, "comments.ftz");

    Settings settings = settingsFrom();
    // The load does not change the settings directly; its settingsChange must be applied to them.
    load.settingsChange.applyTo(settings);
    EXPECT_EQ(settings.OtherGlassName, Value::text("Unknown"));
    EXPECT_EQ(settings.GlassU[kOtherGlass], Value::number(39.8));
}

// One Binomfit file text with its expected RhoD, square area, title and comment. A null comment
// means DAThdr2 must be the empty Value.
struct BinomfitCase {
    const char* name;
    std::string text;
    double rhoD;
    double sqArea;
    const char* title;
    const char* comment;
};

void PrintTo(const BinomfitCase& c, std::ostream* os)
{
    *os << c.name;
}

class BinomfitTest : public testing::TestWithParam<BinomfitCase> {};

TEST_P(BinomfitTest, ConvertsRhoDAndTheSquareArea)
{
    const SampleLoad load = loaded(OpenBinomfitFile(writeTemporary("case.ftz", GetParam().text)));
    EXPECT_EQ(load.sample.DATrhoD, GetParam().rhoD);
    EXPECT_DOUBLE_EQ(load.sample.DATsqArea, GetParam().sqArea);
    EXPECT_EQ(load.sample.DAThdr1, Value::text(GetParam().title));
    EXPECT_EQ(load.sample.DAThdr2, GetParam().comment ? Value::text(GetParam().comment) : Value{});
    // The two last lines of each text are the two grain records.
    EXPECT_EQ(load.sample.Ngrain, 2);
}

// RhoD is the absolute value divided by 1e5, so −485000 → 4.85 and 250000 → 2.5. The square area
// is the value times 1e8, so 1e-6 → 100 and 6.25e-7 → 62.5. A comma stays inside the title, CRLF
// files read like LF files, the last ";" comment is kept without its ";", and a file may lack a
// final line end.
INSTANTIATE_TEST_SUITE_P(Files, BinomfitTest,
    testing::Values(BinomfitCase{"negative RhoD", "T\n-485000,2,40\n120,3,1e-6\n10,10,10\n5,8,9\n", 4.85, 100, "T", nullptr},
        BinomfitCase{"no comments", "Title, with comma\n250000,2,40\n120,3,6.25e-7\n10,10,10\n5,8,9\n", 2.5, 62.5,
            "Title, with comma", nullptr},
        BinomfitCase{"CRLF", "T\r\n;c1\r\n;c2\r\n100000,2,40\r\n120,3,1e-6\r\n10,10,10\r\n5,8,9\r\n", 1, 100, "T",
            "c2"},
        BinomfitCase{"comment before a negative value", "T\n;only\n-300000,2,40\n120,3,1e-6\n10,10,10\n5,8,9", 3, 100,
            "T", "only"}));

}  // namespace
}  // namespace kelvara
