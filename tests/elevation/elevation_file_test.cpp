/*
 * Checks the reading of an elevation–frequency CSV into a Hypsometry placed on the pictElev
 * picture, and the axis maximum derived from the highest elevation. OpenELEVATIONfile takes a
 * path, the earlier axis maximum and the picture size, and returns either the file or an error
 * whose describe() gives path:line and a reason. loadElevationFile applies such a load to a kept
 * ElevationFile and returns nothing on success. On failure it returns the error with the user's
 * message box and leaves the kept state exactly as it was. Inputs come from fixture files or from
 * text written into a scratch folder.
 */
#include <gtest/gtest.h>

#include <optional>

#include "elevation/elevation_file.h"
#include "elevation_test_support.h"
#include "model/layout.h"

namespace kelvara {
namespace {

using namespace testing_support;

// Rows are placed on the real pictElev size, so the expected x and y values scale with the layout.
constexpr double kWidth = layout::pictElev.width;
constexpr double kHeight = layout::pictElev.height;

struct AxisCase {
    double HypsoElevMax;
    // An empty value means the elevation is beyond every axis the table offers.
    std::optional<int> axis;
};

// Names each parameterised case by its elevation in test output.
void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.HypsoElevMax << " m";
}

class ElevationAxisTest : public testing::TestWithParam<AxisCase> {};

TEST_P(ElevationAxisTest, RoundsToTheAxisTable)
{
    EXPECT_EQ(elevationAxisMaximum(GetParam().HypsoElevMax), GetParam().axis);
}

// Axes step in whole thousands: 400 gives 1000 and 2345 gives 3000. However, 1000 rises to 2000
// and 3000 to 4000, while 2000 stays 2000. Zero gives 0, and 32000 is the last axis that exists.
INSTANTIATE_TEST_SUITE_P(Table, ElevationAxisTest,
    testing::Values(AxisCase{0, 0}, AxisCase{400, 1000}, AxisCase{499.999, 1000}, AxisCase{1000, 2000},
        AxisCase{1500, 2000}, AxisCase{2000, 2000}, AxisCase{2001, 3000}, AxisCase{2345, 3000}, AxisCase{2500, 3000},
        AxisCase{3000, 4000}, AxisCase{8848, 9000}, AxisCase{32000, 32000}, AxisCase{32000.001, std::nullopt},
        AxisCase{40000, std::nullopt}, AxisCase{1e308, std::nullopt}));

TEST(OpenElevationFile, ReadsRowsRunningSumsAndCaptions)
{
    const std::string path = fixture("three_records.csv");
    const auto loaded = OpenELEVATIONfile(path, 0, kWidth, kHeight);
    ASSERT_TRUE(loaded) << loaded.error().describe();
    const ElevationFile& file = loaded.value();
    const Hypsometry& h = file.hypsometry;
    ASSERT_EQ(h.HypsoN, 3);
    EXPECT_EQ(h.HypsoElev[1], 400);
    EXPECT_EQ(h.HypsoElev[3], 800);
    EXPECT_EQ(h.HypsoFreq[2], 4.2);
    // The running sum adds frequencies: 1.5 + 4.2 = 5.7, then + 7 = 12.7. The 7 is also the
    // largest frequency, and slot 0 holds the zero start.
    EXPECT_DOUBLE_EQ(h.HypsoCum[2], 5.7);
    EXPECT_DOUBLE_EQ(h.HypsoCum[3], 12.7);
    EXPECT_EQ(h.HypsoCum[0], 0);
    EXPECT_EQ(h.HypsoFreqMax, 7);
    EXPECT_EQ(file.HypsoElevMax, 800);
    // A highest elevation of 800 gives the 1000 axis, whose caption is "1000".
    EXPECT_EQ(file.maxCaption, "1000");
    EXPECT_EQ(file.fileTitle, "three_records.csv");
}

TEST(OpenElevationFile, PlacesTheRowsOnThePicture)
{
    const auto loaded = OpenELEVATIONfile(fixture("three_records.csv"), 0, kWidth, kHeight);
    ASSERT_TRUE(loaded);
    const Hypsometry& h = loaded.value().hypsometry;
    // x is elevation over the axis maximum times the width, so 400 m lands at 0.4 W.
    EXPECT_DOUBLE_EQ(h.HypsoX[1], 400.0 / 1000 * kWidth);
    EXPECT_DOUBLE_EQ(h.HypsoX[3], 800.0 / 1000 * kWidth);
    // The most frequent elevation stands 10 % of the height below the top edge.
    EXPECT_DOUBLE_EQ(h.HypsoY[3], kHeight - 0.9 * kHeight);
    EXPECT_DOUBLE_EQ(h.HypsoY[1], kHeight - 1.5 / 7 * kHeight * 0.9);
    // The running sum ends at the top edge.
    EXPECT_DOUBLE_EQ(h.HypsoCumY[1], kHeight - 1.5 / 12.7 * kHeight);
    EXPECT_NEAR(h.HypsoCumY[3], 0, 1e-9);
}

TEST(OpenElevationFile, OtherLineEndsAndTrailingBlankLinesReadTheSame)
{
    const auto reference = OpenELEVATIONfile(fixture("three_records.csv"), 0, kWidth, kHeight);
    ASSERT_TRUE(reference);
    // CRLF and CR line ends, a byte order mark and trailing blank lines must each give a
    // Hypsometry equal to the plain file's.
    for (const char* name : {"three_records_crlf.csv", "three_records_cr.csv", "three_records_bom.csv",
                             "three_records_trailing_blank_lines.csv"}) {
        SCOPED_TRACE(name);
        const auto loaded = OpenELEVATIONfile(fixture(name), 0, kWidth, kHeight);
        ASSERT_TRUE(loaded) << loaded.error().describe();
        EXPECT_EQ(loaded.value().hypsometry, reference.value().hypsometry);
        EXPECT_EQ(loaded.value().maxCaption, "1000");
    }
}

TEST(OpenElevationFile, ThousandRowsLoadAndTheNextOneFails)
{
    const auto folder = scratchFolder();
    const auto thousand = OpenELEVATIONfile(writeFile(folder, "1000.csv", rowsOfOnes(1000)), 0, kWidth, kHeight);
    ASSERT_TRUE(thousand) << thousand.error().describe();
    EXPECT_EQ(thousand.value().hypsometry.HypsoN, 1000);
    EXPECT_EQ(thousand.value().hypsometry.HypsoCum[1000], 1000);
    EXPECT_EQ(thousand.value().maxCaption, "2000");

    const std::string path = writeFile(folder, "1001.csv", rowsOfOnes(1001));
    const auto tooMany = OpenELEVATIONfile(path, 0, kWidth, kHeight);
    ASSERT_FALSE(tooMany);
    // The error names the line of the first record past the limit.
    EXPECT_EQ(tooMany.error().describe(), path + ":1001: more than 1000 records");
}

TEST(OpenElevationFile, SingleRecordEndsAtTheTopEdge)
{
    // One record alone is the whole sum, so its running-sum y is the top edge. At 1234 m the axis
    // is 2000.
    const auto loaded = OpenELEVATIONfile(writeFile(scratchFolder(), "one.csv", "1234,5\n"), 0, kWidth, kHeight);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value().hypsometry.HypsoN, 1);
    EXPECT_EQ(loaded.value().hypsometry.HypsoCumY[1], 0);
    EXPECT_EQ(loaded.value().maxCaption, "2000");
}

TEST(OpenElevationFile, TheAxisMaximumNeverShrinks)
{
    const auto folder = scratchFolder();
    // One state across two loads. The second file alone would give a 2000 axis, but the 3000 axis
    // and the 2345 maximum are kept, while the title and x placement follow the new file.
    ElevationFile state;
    ASSERT_FALSE(loadElevationFile(state, writeFile(folder, "high.csv", "1000,1\n2345,2\n"), kWidth, kHeight));
    EXPECT_EQ(state.maxCaption, "3000");
    ASSERT_FALSE(loadElevationFile(state, writeFile(folder, "low.csv", "500,1\n1500,2\n"), kWidth, kHeight));
    EXPECT_EQ(state.maxCaption, "3000");
    EXPECT_EQ(state.HypsoElevMax, 2345);
    EXPECT_EQ(state.fileTitle, "low.csv");
    EXPECT_DOUBLE_EQ(state.hypsometry.HypsoX[2], 1500.0 / 3000 * kWidth);
}

TEST(OpenElevationFile, ElevationsOfZeroGiveNoAxisOnlyWithoutAnEarlierFile)
{
    const auto folder = scratchFolder();
    const std::string flat = writeFile(folder, "flat.csv", "0,1\n0,2\n");
    // All-zero elevations with no earlier maximum give a zero axis and fail. After 2345 the kept
    // 3000 axis lets them load.
    EXPECT_FALSE(OpenELEVATIONfile(flat, 0, kWidth, kHeight));
    const auto afterHigher = OpenELEVATIONfile(flat, 2345, kWidth, kHeight);
    ASSERT_TRUE(afterHigher);
    EXPECT_EQ(afterHigher.value().maxCaption, "3000");
}

TEST(OpenElevationFile, FailureMessage)
{
    // The path stands between "load file: " and " , please retry".
    const Message message = elevationLoadMessage("/data/alps.csv");
    EXPECT_EQ(message.text, "Error occurred while trying to load file: /data/alps.csv , please retry or check the file.");
    EXPECT_EQ(message.title, "Kelvara");
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
}

// A file that must not load, and the reason the reader gives for it.
struct BadElevationFile {
    const char* name;
    std::string content;
    const char* reason;
};

void PrintTo(const BadElevationFile& c, std::ostream* os)
{
    *os << c.name;
}

class BadElevationFileTest : public testing::TestWithParam<BadElevationFile> {};

// Loads path over the state of an earlier good load, expects the load to fail with the message
// for path and the state to stay exactly as it was; gives the reader's reason.
std::string failedLoadReason(const std::string& path)
{
    ElevationFile state;
    // Loads a good file first, so a failed load is checked against filled state rather than a
    // default one.
    EXPECT_FALSE(loadElevationFile(state, fixture("three_records.csv"), kWidth, kHeight));
    const ElevationFile before = state;
    const auto failure = loadElevationFile(state, path, kWidth, kHeight);
    EXPECT_EQ(state, before);
    // Returning an empty reason on an unexpected success also makes the caller's substring check
    // fail.
    if (!failure) {
        ADD_FAILURE() << "loaded " << path;
        return "";
    }
    EXPECT_EQ(failure->message.text,
              "Error occurred while trying to load file: " + path + " , please retry or check the file.");
    EXPECT_EQ(failure->message, elevationLoadMessage(path));
    return failure->error.describe();
}

TEST_P(BadElevationFileTest, FailsAndLeavesTheStateAsItWas)
{
    const BadElevationFile& bad = GetParam();
    const std::string path = writeFile(scratchFolder(), std::string(bad.name) + ".csv", bad.content);
    const std::string reason = failedLoadReason(path);
    EXPECT_NE(reason.find(bad.reason), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Table, BadElevationFileTest,
    testing::Values(BadElevationFile{"empty", "", "no records"},
        BadElevationFile{"blank_lines_only", "\n\n  \n", "no records"},
        BadElevationFile{"header_line", "elevation,frequency\n400,1.5\n", ":1: elevation is not a number"},
        BadElevationFile{"truncated_record", "400,1.5\n600\n", ":3: unexpected end of file"},
        BadElevationFile{"non_numeric", "400,1.5\n600,lots\n", ":2: frequency is not a number"},
        BadElevationFile{"blank_line_inside", "400,1.5\n\n600,4.2\n", "blank line inside the data"},
        BadElevationFile{"negative_frequency", "400,1.5\n600,-5\n", ":2: negative frequency -5"},
        BadElevationFile{"all_frequencies_zero", "400,0\n600,0\n", "all frequencies are 0"},
        BadElevationFile{"above_32000_m", "400,1\n32001,1\n", "beyond the axis range"},
        BadElevationFile{"huge_elevation", "1e308,1\n", "beyond the axis range"},
        BadElevationFile{"huge_frequencies", "400,1e308\n600,1e308\n", "beyond the number range"},
        BadElevationFile{"nan_text", "400,nan\n", "frequency is not a number"},
        BadElevationFile{"inf_text", "inf,1\n", "elevation is not a number"},
        BadElevationFile{"unterminated_quote", "\"400,1.5\n", "unterminated quoted text"},
        BadElevationFile{"binary_garbage", std::string("\x01\x02\xff,\x7f\x00\x03", 7), "is not a number"},
        BadElevationFile{"high_rows_then_garbage", "5000,1\n6000,x\n", "frequency is not a number"},
        BadElevationFile{"1001_rows", rowsOfOnes(1001), "more than 1000 records"}));

TEST(BadElevationFile, PathsThatAreNotReadableFilesLeaveTheStateAsItWas)
{
    const auto folder = scratchFolder();
    std::filesystem::create_directory(folder / "a_folder.csv");
    std::filesystem::create_symlink(folder / "nowhere.csv", folder / "dangling.csv");
    // A folder, a dangling symlink, a missing file and an empty path must each fail with some
    // reason and leave the state untouched.
    for (const std::string& path : {(folder / "a_folder.csv").string(), (folder / "dangling.csv").string(),
                                   (folder / "missing.csv").string(), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(failedLoadReason(path).empty());
    }
}

}  // namespace
}  // namespace kelvara
