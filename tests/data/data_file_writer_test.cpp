/*
 * Checks that a MeasuredData written by writeDATAfile, or turned into text by dataFileText, reads
 * back through OpenDATAfile with the same counts, header values, value kinds and statistics. The
 * helpers build a reproducible simulated sample, reload a written path and read a file's raw
 * bytes. Samples that the file layout cannot hold must be refused, and the refused path must be
 * left unchanged: existing text stays, folders and FIFOs keep their type, and no ".part" file
 * remains. One test pins the exact text of the version 3.3 records.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <ostream>
#include <sstream>

#include "data/data_file.h"
#include "data/data_file_writer.h"
#include "data/measured_ages.h"
#include "data/track_simulation.h"
#include "data_test_files.h"

namespace kelvara {
namespace {

using namespace testing_files;

// Default AgeConstants shared by simulation and statistics, so that the written and the reloaded
// sample are judged with the same constants.
const AgeConstants kConstants{};

// On a failed load this records a non-fatal failure with the reader's description and returns an
// empty MeasuredData, so the caller's comparison fails instead of touching a missing value.
MeasuredData reloaded(const std::string& path, const Settings& settings)
{
    auto load = OpenDATAfile(path, settings);
    EXPECT_TRUE(load.ok()) << (load.ok() ? "" : load.error().describe());
    return load.ok() ? load.value().sample : MeasuredData{};
}

std::string contentOf(const std::string& path)
{
    // Read in binary so that line ends are compared byte for byte.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The same seed, crystal count and error always give the same sample. The 100 model ages run from
// 21 to 120, because iota starts at 21.0 and steps by 1.
MeasuredData simulatedSample(int crystals, double extraPoissonError, std::uint64_t seed, const Settings& settings)
{
    TrackCountModel model;
    model.crystals = crystals;
    model.uranium = 40;
    model.squares = 6;
    model.extraPoissonError = extraPoissonError;
    std::vector<double> ages(100);
    std::iota(ages.begin(), ages.end(), 21.0);
    UniformGenerator generator(seed);
    return simulateTrackCounts(model, ages, settings, kConstants, generator);
}

// Counts, header, ages and every statistic come back as they were.
TEST(DataFileWriter, SimulatedSampleRoundTrips)
{
    const Settings settings = settingsFrom();
    // An extra-Poisson error of 0 and of 20 checks samples both without and with the added spread.
    for (const double error : {0.0, 20.0}) {
        MeasuredData sample = simulatedSample(80, error, 6, settings);
        const MeasuredStatistics statistics = CALCnumbersDAT(sample, settings, kConstants);
        // Both passes use the same path, so the second write replaces the first file.
        const std::string path = (temporaryFolder() / "simulated.zir").string();
        ASSERT_TRUE(writeDATAfile(path, sample).ok());
        MeasuredData back = reloaded(path, settings);
        // The title follows the name of the written file, so it is checked and then copied back
        // before the whole-sample comparison.
        EXPECT_EQ(back.FileTitle, "simulated.zir");
        // Both the original and the reloaded sample pass through CALCnumbersDAT before they are
        // compared. That call can change the sample it is given, as the import tests show for
        // ages.
        const MeasuredStatistics backStatistics = CALCnumbersDAT(back, settings, kConstants);
        back.FileTitle = sample.FileTitle;
        EXPECT_EQ(back, sample) << "error " << error;
        // Exact equality is intended: each written number must reload to the same double.
        EXPECT_EQ(backStatistics.MeasMean, statistics.MeasMean);
        EXPECT_EQ(backStatistics.MeasSE, statistics.MeasSE);
        EXPECT_EQ(backStatistics.MeasSkew, statistics.MeasSkew);
        EXPECT_EQ(backStatistics.MeasKurt, statistics.MeasKurt);
        EXPECT_EQ(backStatistics.MeasDisp, statistics.MeasDisp);
        EXPECT_EQ(backStatistics.MeasKhiP, statistics.MeasKhiP);
        EXPECT_EQ(backStatistics.captions, statistics.captions);
    }
}

TEST(DataFileWriter, ZeroTrackGrainsAreWrittenAsZero)
{
    const Settings settings = settingsFrom();
    MeasuredData sample = simulatedSample(50, 0, 2, settings);
    // The tests use 1e-7 as the in-memory Ns of a grain without tracks. The file must carry 0 for
    // it.
    sample.DATns[3] = 1e-7;
    const auto text = dataFileText(sample);
    ASSERT_TRUE(text.ok());
    std::istringstream lines(text.value());
    std::string line;
    // The layout has three header records and a column-title record, then one record per grain, so
    // the seventh line belongs to grain 3.
    for (int record = 1; record <= 7; ++record)
        std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("0,")) << line;
}

TEST(DataFileWriter, LoadedSamplesRoundTrip)
{
    const Settings settings = settingsFrom();
    // Fixtures of several layouts and extensions each go reader → writer → reader. Equality shows
    // that writing drops nothing the reader produced.
    for (const std::string name : {"version33.zir", "older-layout.apa", "grains-300.zir", "activation.min"}) {
        const MeasuredData sample = reloaded(fixture(name), settings);
        const std::string path = (temporaryFolder() / ("copy-" + name)).string();
        ASSERT_TRUE(writeDATAfile(path, sample).ok()) << name;
        MeasuredData back = reloaded(path, settings);
        // The copy's title comes from its "copy-" file name, so it is aligned before comparing.
        back.FileTitle = sample.FileTitle;
        EXPECT_EQ(back, sample) << name;
    }
}

TEST(DataFileWriter, ValuesKeepTheirKinds)
{
    MeasuredData sample = simulatedSample(1, 0, 1, settingsFrom());
    // Every value kind must come back as the same kind. A number stays a number and an integer
    // stays an integer.
    sample.DAThdr1 = Value::number(7);
    // Text that looks like a number must stay text, which requires the writer to mark it as text
    // (quoted, as the expected file text below shows).
    sample.DAThdr2 = Value::text("123");
    // The comma and the leading and trailing spaces must survive inside one field.
    sample.DAThdr3 = Value::text(" a, b ");
    sample.DAThdr4 = Value{};
    sample.DATirr = Value::integer(-12);
    // 1e300 checks that a very large magnitude keeps its exact value.
    sample.DAThdr6 = Value::number(1e300);
    sample.DATcol[1][0] = Value::number(-0.25);
    // Empty text must stay distinct from the empty Value{} set on DAThdr4.
    sample.DATcol[1][8] = Value::text("");
    const std::string path = (temporaryFolder() / "kinds.zir").string();
    ASSERT_TRUE(writeDATAfile(path, sample).ok());
    const MeasuredData back = reloaded(path, settingsFrom());
    EXPECT_EQ(back.DAThdr1, Value::number(7));
    EXPECT_EQ(back.DAThdr2, Value::text("123"));
    EXPECT_EQ(back.DAThdr3, Value::text(" a, b "));
    EXPECT_EQ(back.DAThdr4, Value{});
    EXPECT_EQ(back.DATirr, Value::integer(-12));
    EXPECT_EQ(back.DAThdr6, Value::number(1e300));
    EXPECT_EQ(back.DATcol[1][0], Value::number(-0.25));
    EXPECT_EQ(back.DATcol[1][8], Value::text(""));
}

TEST(DataFileWriter, WritesTheVersion33Records)
{
    MeasuredData sample = simulatedSample(2, 0, 1, settingsFrom());
    sample.DAThdr3 = Value::text("c");
    sample.DAThdr4 = Value{};
    sample.DATzeta = 120;
    sample.DATrhoD = 4.5;
    sample.DATns[1] = 10;
    sample.DATni[1] = 20;
    sample.DATsq[1] = 5;
    sample.DATns[2] = 7;
    sample.DATni[2] = 8;
    sample.DATsq[2] = 2.5;
    const auto text = dataFileText(sample);
    ASSERT_TRUE(text.ok());
    // Each record holds 12 comma-separated fields (11 commas), with text quoted, numbers bare,
    // empty values as nothing and "\n" line ends. For example, zeta 120 is written as "120" and
    // 2.5 squares as "2.5", and the grain records follow in index order.
    EXPECT_EQ(text.value(),
        "2,,\"3.3 CL version\",,,,,,,,,\n"
        "\"SIM\",\"Simulated track counts\",\"c\",,201,,,,,,,\n"
        "120,0,100,4.5,\"CN_1\",\"Zircon\",,,,,,\n"
        "\"Ns\",\"Ni\",\"Squares\",,,,,,,,,\n"
        "10,20,5,,,,,,,,,\n"
        "7,8,2.5,,,,,,,,,\n");
}

// One refusal: a printable name, a function that spoils an otherwise valid sample, and the exact
// reason the writer must give.
struct RefusalCase {
    std::string name;
    void (*spoil)(MeasuredData&);
    std::string reason;
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class DataFileRefusals : public testing::TestWithParam<RefusalCase> {};

// A sample the layout cannot hold is refused, and a file already at the path stays as it was.
TEST_P(DataFileRefusals, LeaveTheFileAlone)
{
    MeasuredData sample = simulatedSample(3, 0, 1, settingsFrom());
    GetParam().spoil(sample);
    // Known earlier content is placed at the path, so the test can show that a refused write does
    // not touch it.
    const std::string path = writeTemporary("kept.zir", "earlier content\n");
    const auto written = writeDATAfile(path, sample);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().file, path);
    EXPECT_EQ(written.error().reason, GetParam().reason);
    EXPECT_EQ(contentOf(path), "earlier content\n");
    // No ".part" file may be left next to the path after a refusal.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// The grain count must lie in 1 to 300, so both 0 and 301 are refused. Text fields may not hold a
// double quote, CR or LF. Zeta and counts must be finite. Each reason names the field involved,
// such as "header field 2" or "grain 2 Ni".
INSTANTIATE_TEST_SUITE_P(Samples, DataFileRefusals,
    testing::Values(
        RefusalCase{"no_grains", [](MeasuredData& s) { s.Ngrain = 0; },
            "the grain count must be from 1 to 300, not 0"},
        RefusalCase{"too_many_grains", [](MeasuredData& s) { s.Ngrain = 301; },
            "the grain count must be from 1 to 300, not 301"},
        RefusalCase{"quote_in_text", [](MeasuredData& s) { s.DATmineral = Value::text("Zir\"con"); },
            "the mineral holds a double quote or a line end, which a data file cannot hold"},
        RefusalCase{"line_end_in_text", [](MeasuredData& s) { s.DAThdr2 = Value::text("a\rb"); },
            "header field 2 holds a double quote or a line end, which a data file cannot hold"},
        RefusalCase{"infinite_zeta", [](MeasuredData& s) { s.DATzeta = INFINITY; }, "the zeta is not a finite number"},
        RefusalCase{"nan_count", [](MeasuredData& s) { s.DATni[2] = std::nan(""); },
            "grain 2 Ni is not a finite number"}));

// The file is written as every file of the program is (platform/text_output.h): what is not a
// regular file is refused and stays as it was.
TEST(DataFileWriter, UnwritablePathIsAnError)
{
    // Three kinds of path are refused: a folder, a FIFO and a file in a missing folder. The first
    // two keep their type afterwards.
    const MeasuredData sample = simulatedSample(3, 0, 1, settingsFrom());
    const auto folder = temporaryFolder() / "a-folder.zir";
    std::filesystem::create_directories(folder);
    const auto written = writeDATAfile(folder.string(), sample);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().file, folder.string());
    EXPECT_EQ(written.error().reason, "is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const auto fifo = temporaryFolder() / "a-fifo.zir";
    // mkfifo fails if the path already exists, so any FIFO left by an earlier run is removed
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto refused = writeDATAfile(fifo.string(), sample);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().reason, "is not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // When the parent folder does not exist, the writer gives only the generic reason.
    const auto missing = writeDATAfile((temporaryFolder() / "no-such-folder" / "x.zir").string(), sample);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().reason, "cannot write the file");
}

}  // namespace
}  // namespace kelvara
