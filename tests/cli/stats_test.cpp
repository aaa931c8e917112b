// kelvara-cli stats, run as a program on the demo samples and on files that fail.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "fifo_input.h"
#include "kelvara_test_paths.h"
#include "process_scratch.h"

namespace kelvara {
namespace {
// This file's own helpers, apart from those of the files compiled with it in one batch.
namespace stats_test {

// status stays -1 when the shell did not exit normally, e.g. when it was killed by a signal.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in binary mode, so line endings and bytes come back unchanged.
std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every run of this process writes its out and err files into this one folder.
std::filesystem::path scratchFolder()
{
    return test_support::processScratch();
}

// Runs `kelvara-cli stats` with arguments already quoted for the shell.
CommandRun stats(const std::string& arguments)
{
    // Both streams go to fixed file names in the scratch folder, so each run overwrites the
    // previous run's files, and runs within one process must not overlap.
    const auto folder = scratchFolder();
    const std::string command = std::string(KELVARA_CLI) + " stats " + arguments + " >" + (folder / "out").string()
        + " 2>" + (folder / "err").string();
    // std::system returns a wait status, decoded with WIFEXITED and WEXITSTATUS into the exit
    // code.
    const int status = std::system(command.c_str());
    return CommandRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "out"), contentOf(folder / "err")};
}

nlohmann::ordered_json statsJson(const std::string& arguments)
{
    const CommandRun run = stats(arguments);
    // A successful run must also write nothing to stderr; on failure an empty object is returned
    // instead of parsing empty output.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.status == 0 ? nlohmann::ordered_json::parse(run.out) : nlohmann::ordered_json::object();
}

// A demo sample of the program folder, which the command reads its settings from as well.
std::string demo(const std::string& name)
{
    // The command also reads its settings from this folder, so demo samples need no --settings.
    return joinPath(programFolder(), name);
}

// Fixture files live under the data folder of the test fixtures.
std::string fixture(const std::string& name)
{
    return std::string(KELVARA_FIXTURES) + "/data/" + name;
}

std::string firstLine(const std::string& text)
{
    // If the text has no newline, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

// One demo sample with the header values its JSON must report.
struct DemoCase {
    const char* file;
    int ngrain;
    const char* mineral;
    const char* glass;
    // Codes as written in the output, e.g. mineral_code 2 for Zircon and 1 for Apatite in the
    // cases below.
    int mineralCode;
    int glassCode;
    double zeta;
};

// Names each case by its file in gtest's messages, in place of a byte dump of the struct.
void PrintTo(const DemoCase& c, std::ostream* os)
{
    *os << c.file;
}

class StatsDemoTest : public testing::TestWithParam<DemoCase> {};

TEST_P(StatsDemoTest, PrintsTheSampleItsGrainsAndItsStatistics)
{
    const DemoCase& c = GetParam();
    const auto json = statsJson(demo(c.file));
    // The keys of the sample come first, in this order; later keys may follow them.
    const std::vector<std::string> expectedKeys{"ngrain", "mineral", "glass", "mineral_code", "glass_code", "zeta",
        "rhoD", "sq_area", "sample_kind", "grains", "stats", "captions", "notices"};
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    // Only the first keys are compared, so keys the output adds later do not fail the test; an
    // output with fewer keys than expected still fails.
    keys.resize(std::min(keys.size(), expectedKeys.size()));
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(json["ngrain"], c.ngrain);
    EXPECT_EQ(json["mineral"], c.mineral);
    EXPECT_EQ(json["glass"], c.glass);
    EXPECT_EQ(json["mineral_code"], c.mineralCode);
    EXPECT_EQ(json["glass_code"], c.glassCode);
    EXPECT_EQ(json["zeta"], c.zeta);
    // All four demo samples are read as sample kind 2.
    EXPECT_EQ(json["sample_kind"], 2);
    EXPECT_EQ(json["notices"], nlohmann::ordered_json::array());
    ASSERT_EQ(json["grains"].size(), static_cast<std::size_t>(c.ngrain));
    for (const auto& grain : json["grains"]) {
        for (const char* key : {"ns", "ni", "squares", "rhoS", "rhoI", "age"})
            EXPECT_TRUE(grain.contains(key)) << key;
        EXPECT_TRUE(grain["age"].is_number());
        EXPECT_GT(grain["rhoS"].get<double>(), 0);
    }
    const auto& statistics = json["stats"];
    const auto& captions = json["captions"];
    // Each caption must equal its statistic formatted with the mask "0.0#"; the chi-square caption
    // is instead the P value cut to an integer.
    EXPECT_EQ(captions["lblDATn"], std::to_string(c.ngrain));
    EXPECT_EQ(captions["lblDATmean"], formatMask(statistics["mean"].get<double>(), "0.0#"));
    EXPECT_EQ(captions["lblDATsd"], formatMask(statistics["se"].get<double>(), "0.0#"));
    EXPECT_EQ(captions["lblDATskew"], formatMask(statistics["skew"].get<double>(), "0.0#"));
    EXPECT_EQ(captions["lblDATkurt"], formatMask(statistics["kurt"].get<double>(), "0.0#"));
    EXPECT_EQ(captions["lblDATdisp"], formatMask(statistics["disp"].get<double>(), "0.0#"));
    EXPECT_EQ(captions["lblDATkhi"], std::to_string(static_cast<int>(statistics["khi_p"].get<double>())));
    // The standard error is the standard deviation over √n; for pop-207.zir's 100 grains that is
    // sd / 10.
    EXPECT_NEAR(statistics["se"].get<double>(), statistics["sd"].get<double>() / std::sqrt(c.ngrain), 1e-12);
    EXPECT_GT(statistics["khi2"].get<double>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Demos, StatsDemoTest,
    testing::Values(DemoCase{"pop-207.zir", 100, "Zircon", "CN_1", 2, 1, 124.6},
        DemoCase{"demo-apatite.apa", 30, "Apatite", "CN_5", 1, 3, 336.2},
        DemoCase{"demo-ages.gra", 24, "Zircon", "CN_1", 2, 1, 124.6},
        DemoCase{"demo-binomfit.ftz", 40, "Zircon", "Unknown", 2, 4, 124.6}));

TEST(StatsCommand, TheTwoPopulationsOfTheDefaultSampleShow)
{
    const auto json = statsJson(demo("pop-207.zir"));
    // Counts grains in windows around the two populations; the windows leave gaps so no grain
    // counts in both.
    int young = 0;
    int old = 0;
    for (const auto& grain : json["grains"]) {
        const double age = grain["age"].get<double>();
        young += age > 10 && age < 45;
        old += age > 50 && age < 130;
    }
    EXPECT_GE(young, 45);
    EXPECT_GE(old, 30);
}

TEST(StatsCommand, GivesNullForAGrainWithoutInducedTracksAndTheStoredZeroTrackCount)
{
    // lab.set supplies the calibration, and zeta 120 is taken from it.
    const auto json = statsJson(fixture("version33.zir") + " --settings " + fixture("lab.set"));
    EXPECT_EQ(json["zeta"], 120.0);
    // The stored count is passed through as 1e-7 in the JSON, while the table test below shows the
    // same grain's count as 0.
    EXPECT_EQ(json["grains"][1]["ns"], 1e-7);
    EXPECT_TRUE(json["grains"][2]["age"].is_null());
    // Grain 2 has no induced tracks, so its age is null while its count stays 0.
    EXPECT_EQ(json["grains"][2]["ni"], 0.0);
}

TEST(StatsCommand, ACompositeSampleKeepsItsAgesAndHasNoStatistics)
{
    // A composite sample is kind 6; its grains keep their imported ages, its statistics are all
    // null and its captions are empty.
    const auto json = statsJson(fixture("composite.gra"));
    EXPECT_EQ(json["sample_kind"], 6);
    EXPECT_EQ(json["grains"][3]["age"], 81.2);
    for (const auto& value : json["stats"])
        EXPECT_TRUE(value.is_null());
    EXPECT_EQ(json["captions"]["lblDATmean"], "");
    EXPECT_EQ(json["captions"]["lblDATkhi"], "");
}

TEST(StatsCommand, AnAgeTableHasTheStatisticsOfItsAgesButNoPooledAge)
{
    const auto json = statsJson(demo("demo-ages.csv"));
    // An age table is kind 8; it has ages and errors but no track counts, so no chi-square P value
    // or pooled age.
    EXPECT_EQ(json["sample_kind"], 8);
    EXPECT_EQ(json["ngrain"], 40);
    EXPECT_EQ(json["grains"][0]["age"], 25.7);
    EXPECT_EQ(json["grains"][0]["age_se"], 2.6);
    EXPECT_GT(json["stats"]["mean"].get<double>(), 0);
    EXPECT_TRUE(json["stats"]["khi_p"].is_null());
    EXPECT_TRUE(json["pooled_age"].is_null());
    // The central age is a geometric mean, which never exceeds the arithmetic mean and is below it
    // unless every age is equal.
    EXPECT_LT(json["central_age"]["t"].get<double>(), json["stats"]["mean"].get<double>())
        << "the central age is a geometric mean";
    // Any extension with --kind ages.
    const auto copy = scratchFolder() / "ages.tab";
    // The copy has an extension that selects no reader, so only --kind ages can make it readable.
    std::filesystem::copy_file(demo("demo-ages.csv"), copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(statsJson(copy.string() + " --kind ages")["ngrain"], 40);
}

TEST(StatsCommand, ListsTheNoticesOfTheLoad)
{
    // Loading this file raises one notice, which stats lists with its title and text.
    const auto json = statsJson(fixture("activation.min"));
    ASSERT_EQ(json["notices"].size(), 1u);
    EXPECT_EQ(json["notices"][0]["title"], "Kelvara");
    // The notice text uses carriage returns as its line breaks.
    EXPECT_NE(json["notices"][0]["text"].get<std::string>().find("\r\rApatite    Activation\r\r"), std::string::npos);
    EXPECT_EQ(json["glass_code"], 7);
}

TEST(StatsCommand, TheKindOptionOverridesTheExtension)
{
    const auto copy = scratchFolder() / "ages.txt";
    // --kind gra makes the .txt copy readable as a grain-age file.
    std::filesystem::copy_file(demo("demo-ages.gra"), copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(statsJson(copy.string() + " --kind gra")["ngrain"], 24);
    // Without --kind the same file fails with status 1, a load failure rather than a usage error.
    EXPECT_EQ(stats(copy.string()).status, 1);
}

// What a case puts into the scratch folder before the run.
enum class Input { None, Text, Fifo };

// One file that stats must refuse with status 1: message is the whole first line of stderr, and
// detail is a text that must appear anywhere in stderr.
struct FailureCase {
    const char* name;
    std::string arguments;
    std::string message;
    // An empty detail is found in any stderr, so a case with no detail checks only the first line.
    std::string detail;
    Input input = Input::None;
    // The scratch file the case makes (scratch(name) in its arguments) and, for Input::Text, its text.
    std::string file = {};
    std::string text = {};
};

// Scratch paths are used both to build arguments and to create the file before the run.
std::string scratch(const std::string& name)
{
    return (scratchFolder() / name).string();
}

// The load failure's first line, which carries no "kelvara-cli stats:" prefix.
std::string loadError(const std::string& path)
{
    return "Error occurred while trying to load file: " + path + " , please retry or check the file.";
}

// A sample file of the scratch folder that must be refused with the load error and the detail.
FailureCase refusedFile(const char* name, const std::string& file, const std::string& text, const std::string& detail)
{
    return {name, scratch(file), loadError(scratch(file)), file + detail, Input::Text, file, text};
}

const std::string kOlderHeader = "2,\"S\",\"t\"\n\"Tester\",\"2024\",205\n338,8.5,100\n12.4,\"CN_5\",\"Apatite\"\n";
const std::string kBinomfitHeader = "Title\n485000,2,40\n120,3,1e-6\n";

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatsFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(StatsFailureTest, PrintsTheProgramsMessageAndFails)
{
    const FailureCase& c = GetParam();
    // The file is written or the FIFO made before the run, so the program meets it at its expected
    // path.
    if (c.input == Input::Text)
        std::ofstream(scratch(c.file), std::ios::binary) << c.text;
    if (c.input == Input::Fifo)
        test_support::makeFifo(scratch(c.file));
    // The run goes through loadWithoutWaiting with the case's scratch path, so the FIFO cases are
    // run the same way as files.
    const CommandRun run = test_support::loadWithoutWaiting(scratch(c.file), [&c] { return stats(c.arguments); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the first line is compared exactly; the detail may come on any later line.
    EXPECT_EQ(firstLine(run.err), GetParam().message);
    EXPECT_NE(run.err.find(GetParam().detail), std::string::npos) << run.err;
}

// Lines in each detail count from 1 in the file as read; a record number follows where the reader
// reports one.
INSTANTIATE_TEST_SUITE_P(Files, StatsFailureTest,
    testing::Values(
        FailureCase{"missing data file", "/no/such/pop.zir",
            "Error occurred while trying to load file: /no/such/pop.zir , please retry or check the file.",
            "/no/such/pop.zir: file not found"},
        FailureCase{"Binomfit file read as a grain-age file", fixture("comments.ftz") + " --kind gra",
            "Error occurred while trying to load file: " + fixture("comments.ftz") + " , please retry or check the file.",
            "comments.ftz:1: record 1: the grain count is not a number"},
        FailureCase{"broken settings", fixture("older-layout.apa") + " --settings " + fixture("broken.set"),
            "Error occurred while trying to load file: " + fixture("broken.set") + " , please retry or check the file.",
            "broken.set:2: record 2: the value is not a number: \"three\""},
        // Neither a FIFO nor anything else that is not a regular file is waited on.
        FailureCase{"a FIFO as the sample", scratch("pipe.zir"), loadError(scratch("pipe.zir")),
            "pipe.zir: is not a regular file", Input::Fifo, "pipe.zir"},
        FailureCase{"a FIFO as the settings", fixture("older-layout.apa") + " --settings " + scratch("pipe.set"),
            loadError(scratch("pipe.set")), "pipe.set: is not a regular file", Input::Fifo, "pipe.set"},
        // Samples whose statistics would all be undefined, and calibrations that give no ages.
        refusedFile("no induced tracks", "no-induced.apa", kOlderHeader + "5,0,34\n7,0,47\n",
            ":5: no grain has induced tracks (Ni above 0), so none has an age"),
        refusedFile("no tracks at all", "no-tracks.ftz", kBinomfitHeader + "0,0,34\n0,0,47\n",
            ":4: no grain has induced tracks (Ni above 0), so none has an age"),
        refusedFile("RhoD 0 in a Binomfit file", "no-rhod.ftz", "Title\n0,2,40\n120,3,1e-6\n5,8,34\n",
            ":2: RhoD record: RhoD must be above 0, not 0"),
        refusedFile("an age of 1e308", "huge.csv", "age,1s\n40,3\n1e308,2\n",
            ":3: the age must be above 0 and at most 10000 Ma, not 1e308"),
        FailureCase{"a sample without counts or imported ages", fixture("ages-only.gra"),
            "The sample has no single-grain ages to draw from.", ""}));

// Parameters are argument strings that must be refused as usage errors.
class StatsUsageTest : public testing::TestWithParam<std::string> {};

TEST_P(StatsUsageTest, IsAUsageError)
{
    const CommandRun run = stats(GetParam());
    EXPECT_EQ(run.status, 2);
    // rfind from position 0 only matches at the start, so this checks that stderr begins with the
    // command's prefix.
    EXPECT_EQ(run.err.rfind("kelvara-cli stats: ", 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, StatsUsageTest,
    testing::Values("", "a.zir b.zir", "a.zir --kind txt", "a.zir --settings", "a.zir --colour red",
        "a.zir --table --table"));

TEST(StatsCommand, TheTableShowsEveryGrainAndTheStatistics)
{
    // The table and the JSON come from the same file and settings, so the JSON captions give the
    // texts the table must print.
    const CommandRun run = stats(fixture("version33.zir") + " --settings " + fixture("lab.set") + " --table");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = statsJson(fixture("version33.zir") + " --settings " + fixture("lab.set"));
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // Nine or more lines are needed, as the lines used below reach index 5 and the statistics
    // follow the grains.
    ASSERT_GT(all.size(), 8u);
    // The column header is the third line of the table.
    EXPECT_EQ(all[2], " Grain       Ns       Ni  Squares      RhoS      RhoI   Age (Ma)");
    // The zero-track grain shows its count, 0; the grain without induced tracks has no age.
    EXPECT_EQ(all[4].substr(0, 24), "     2        0       12");
    // The last three characters are the age column, "n/a" for the grain without induced tracks.
    EXPECT_EQ(all[5].substr(all[5].size() - 3), "n/a");
    // The statistics lines use the same text as the JSON captions, so both outputs agree on each
    // value.
    EXPECT_NE(run.out.find("Mean age (Ma)         " + json["captions"]["lblDATmean"].get<std::string>() + "\n"),
        std::string::npos);
    EXPECT_NE(run.out.find("P(chi^2) (%)          " + json["captions"]["lblDATkhi"].get<std::string>() + "\n"),
        std::string::npos);
}

}  // namespace stats_test
}  // namespace
}  // namespace kelvara
