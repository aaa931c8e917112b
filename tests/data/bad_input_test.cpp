// Every reader against broken, oversized and garbage input: a clear error, and the state of the
// caller (settings and sample) exactly as it was. Line-end variants and a byte-order mark load.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/age_table_file.h"
#include "data/binomfit_file.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/load_messages.h"
#include "data_test_files.h"
#include "fifo_input.h"

namespace kelvara {
namespace {

using namespace testing_files;

// Selects which loader a case runs through loadInto.
enum class Reader { Settings, Data, GrainAge, Binomfit, AgeTable };

// Used only to label cases in test names and failure output.
const char* nameOf(Reader reader)
{
    switch (reader) {
    case Reader::Settings:
        return "settings";
    case Reader::Data:
        return "data";
    case Reader::GrainAge:
        return "grain-age";
    case Reader::Binomfit:
        return "binomfit";
    case Reader::AgeTable:
        return "age table";
    }
    // Reached only for a value outside the enum.
    return "";
}

// How the file of a case is made: its text, or a path that is no file at all.
enum class Special { None, Folder, DanglingLink, Missing, Fifo, LinkToFifo };

// One input for one reader. The error is matched by a substring of its reason, its line and the
// path it names.
struct BadInputCase {
    Reader reader;
    std::string name;
    std::string text;
    // Part of the error's reason; empty when the file must load.
    std::string reason;
    // Line of the error; 0 for errors about the whole file.
    int line = 0;
    // When not None, pathFor ignores text and builds the special path instead.
    Special special = Special::None;
};

// Names a case as "reader: case" in gtest output.
void PrintTo(const BadInputCase& c, std::ostream* os)
{
    *os << nameOf(c.reader) << ": " << c.name;
}

// The state a window holds: it is replaced only by a successful load.
struct CallerState {
    Settings settings;
    MeasuredData sample;

    // The defaulted comparison checks settings and sample member by member, so any change a failed
    // load leaves behind is caught.
    bool operator==(const CallerState&) const = default;
};

// A valid data file. Its grain lines "40,30,20" and "20,25,18" serve as anchors for replaced, and
// its leading grain count digit is swapped by several cases.
const std::string kData = "2,\"S\",\"test\"\n\"Tester\",\"2024\",207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n"
                          "40,30,20\n20,25,18\n";
// The same sample in the version-3.3 layout, padded with empty fields. Dropping its last four
// characters cuts into the second grain.
const std::string kData33 = "2,,\"3.3 CL version\",,,,,,,,,\n\"S\",,,,207,,,,,,,\n125,3,100,4.85,\"CN_1\",\"Zircon\","
                            ",,,,,\n,,,,,,,,,,,\n40,30,20,,,,,,,,,\n20,25,18,,,,,,,,,\n";
// A valid grain-age file whose grains start at the "G1" record.
const std::string kGrainAge = "2,\"G\",\"grains\",\"2024\",\"Tester\"\n\"Single\",120,\"\",3,\"Zircon\"\n"
                              "\"\",207,\"\",4.85,\"CN_1\"\n\"\",76.56,\"\",4850\n,,,,,,,,\n"
                              "\"G1\",40,30,20,26.1,19.6,60,12,100\n\"G2\",20,25,18,14.5,18.1,25,5,80\n";
// A valid age table with a header and two grains.
const std::string kAgeTable = "grain,age,1s\nG1,40.5,3.1\nG2,12,1.5\n";
const std::string kBinomfit = "Title\n;comment\n485000,2,40\n120,3,1e-6\n40,30,20\n20,25,18\n";

// Replaces only the first match. A missing anchor fails the current test but still returns the
// text unchanged, so the case list can be built.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Maps each '\n' to end, so "a\nb" with "\r\n" becomes "a\r\nb".
std::string lineEnds(std::string text, const std::string& end)
{
    std::string result;
    for (char c : text)
        result += c == '\n' ? end : std::string(1, c);
    return result;
}

// The cases every reader shares: files that are no files, line ends, byte-order mark, emptiness.
std::vector<BadInputCase> commonCases(Reader reader, const std::string& valid, const std::string& emptyReason)
{
    return {{reader, "a folder", "", "is a folder", 0, Special::Folder},
        {reader, "a dangling link", "", "file not found", 0, Special::DanglingLink},
        {reader, "a missing file", "", "file not found", 0, Special::Missing},
        {reader, "a FIFO", "", "is not a regular file", 0, Special::Fifo},
        {reader, "a link to a FIFO", "", "is not a regular file", 0, Special::LinkToFifo},
        {reader, "an empty file", "", emptyReason, 1},
        {reader, "CRLF line ends", lineEnds(valid, "\r\n"), ""}, {reader, "CR line ends", lineEnds(valid, "\r"), ""},
        {reader, "a byte-order mark", "\xEF\xBB\xBF" + valid, ""},
        {reader, "trailing blank lines", valid + "\n\n  \n", ""}};
}

// Each SettingsParts changes one record of settingsText and keeps the rest valid.
std::vector<BadInputCase> settingsCases()
{
    const std::string valid = settingsText();
    SettingsParts textRecord2;
    textRecord2.record2 = "abc";
    SettingsParts nanRecord2;
    nanRecord2.record2 = "NaN";
    SettingsParts overflow;
    overflow.record2 = "1e999";
    SettingsParts huge;
    huge.record2 = "1e308";
    SettingsParts oddList;
    oddList.irradiations = "201,4210\n212\n";
    auto cases = commonCases(Reader::Settings, valid, "record 1: unexpected end of file");
    cases.insert(cases.end(),
        {{Reader::Settings, "only record 1", "\"/data\",0\n", "record 2: unexpected end of file", 2},
            {Reader::Settings, "ends before record 21",
                valid.substr(0, valid.find("10,\"bin width\"\n") + std::string("10,\"bin width\"\n").size()),
                "record 21: unexpected end of file", 21},
            {Reader::Settings, "record 2 not a number", settingsText(textRecord2),
                "record 2: the value is not a number: \"abc\"", 2},
            {Reader::Settings, "record 2 NaN", settingsText(nanRecord2), "record 2: the value is not a number", 2},
            {Reader::Settings, "record 2 beyond double", settingsText(overflow), "not a number: \"1e999\"", 2},
            {Reader::Settings, "record 2 of 1e308", settingsText(huge), ""},
            {Reader::Settings, "a zeta as text", replaced(valid, "0,130,100", "0,\"high\",100"),
                "record 7: the zeta is not a number: \"high\"", 7},
            {Reader::Settings, "decay constant Inf", replaced(valid, "0.846,0", "Inf,0"),
                "record 4: the decay constant is not a number: \"Inf\"", 4},
            {Reader::Settings, "an irradiation without ND", settingsText(oddList),
                "irradiation 2: unexpected end of file", 40}});
    return cases;
}

// Repeats one record count times to build files near the 300-grain limit.
std::string grainRecords(int count, const std::string& record)
{
    std::string text;
    for (int grain = 0; grain < count; ++grain)
        text += record;
    return text;
}

std::vector<BadInputCase> dataCases()
{
    const std::string header = kData.substr(0, kData.find("40,30,20"));
    auto cases = commonCases(Reader::Data, kData, "record 1: unexpected end of file");
    cases.insert(cases.end(),
        {{Reader::Data, "only the header", header, "grain 1: unexpected end of file", 5},
            {Reader::Data, "a truncated grain", header + "40,30,20\n20,25\n", "grain 2: unexpected end of file", 6},
            {Reader::Data, "a text count", replaced(kData, "40,30", "40,abc"), "grain 1: Ni is not a number: \"abc\"",
                5},
            {Reader::Data, "301 grains", "301" + header.substr(1) + grainRecords(301, "10,10,10\n"),
                "record 1: the grain count must be from 1 to 300, not 301", 1},
            {Reader::Data, "no grains", "0" + header.substr(1), "the grain count must be from 1 to 300, not 0", 1},
            {Reader::Data, "a grain count of 1e308", "1e308" + kData.substr(1), "the grain count must be from 1", 1},
            {Reader::Data, "half a grain", "1.5" + kData.substr(1), "the grain count must be a whole number, not 1.5",
                1},
            {Reader::Data, "a grain count as text", "\"two\"" + kData.substr(1), "the grain count is not a number", 1},
            {Reader::Data, "a count of -5", replaced(kData, "40,30", "-5,30"),
                "grain 1: Ns must be from 0 to 1000000000, not -5", 5},
            {Reader::Data, "a count of 1e308", replaced(kData, "20,25,18", "20,1e308,18"),
                "grain 2: Ni must be from 0 to 1000000000", 6},
            {Reader::Data, "squares of -1", replaced(kData, "20,25,18", "20,25,-1"),
                "grain 2: the number of squares must be from 0", 6},
            {Reader::Data, "NaN", replaced(kData, "40,30", "NaN,30"), "grain 1: Ns is not a number: \"NaN\"", 5},
            {Reader::Data, "Inf", replaced(kData, "40,30", "40,Inf"), "grain 1: Ni is not a number: \"Inf\"", 5},
            {Reader::Data, "a text zeta", replaced(kData, "125,3", "\"high\",3"),
                "record 3: the zeta is not a number: \"high\"", 3},
            {Reader::Data, "a blank line inside", replaced(kData, "20\n20", "20\n\n20"),
                "grain 2: blank line inside the data", 6},
            {Reader::Data, "garbage", "\x01\x02\xff,,,\n\"", "the grain count is not a number", 1},
            {Reader::Data, "a truncated version-3.3 grain", kData33.substr(0, kData33.size() - 4),
                "grain 2: unexpected end of file", 6},
            {Reader::Data, "version 3.3 with CRLF", lineEnds(kData33, "\r\n"), ""},
            // The zeta ages scale with RhoD and the densities with the square area: neither can be 0 or less.
            {Reader::Data, "a negative RhoD", replaced(kData, "4.85,", "-4.85,"),
                "record 4: RhoD must be above 0, not -4.85", 4},
            {Reader::Data, "RhoD 0", replaced(kData, "4.85,", "0,"), "record 4: RhoD must be above 0, not 0", 4},
            {Reader::Data, "an empty RhoD", replaced(kData, "4.85,", ","), "record 4: RhoD must be above 0, not empty",
                4},
            {Reader::Data, "a negative RhoD in version 3.3", replaced(kData33, "100,4.85", "100,-4.85"),
                "record 3: RhoD must be above 0, not -4.85", 3},
            {Reader::Data, "an activation sample without RhoD", replaced(kData, "4.85,\"CN_1\"", "0,\"Activation\""), ""},
            {Reader::Data, "a square area of 0", replaced(kData, "125,3,100", "125,3,0"),
                "record 3: the square area must be above 0, not 0", 3},
            {Reader::Data, "a negative square area in version 3.3", replaced(kData33, "125,3,100", "125,3,-76.5"),
                "record 3: the square area must be above 0, not -76.5", 3},
            {Reader::Data, "0 squares", replaced(kData, "20,25,18", "20,25,0"),
                "grain 2: the number of squares must be above 0, not 0", 6},
            // Without a grain with induced tracks no grain has an age.
            {Reader::Data, "no induced tracks", replaced(kData, "40,30,20\n20,25,18", "40,0,20\n20,0,18"),
                "no grain has induced tracks (Ni above 0), so none has an age", 5},
            {Reader::Data, "no tracks at all in version 3.3", replaced(kData33, "40,30,20,,,,,,,,,\n20,25,18", "0,0,20,,,,,,,,,\n0,0,18"),
                "no grain has induced tracks", 5},
            // The file's zeta counts only where the settings have none for the mineral and glass
            // (here apatite on CN_1).
            {Reader::Data, "a negative zeta the settings replace", replaced(kData, "125,3", "-125,3"), ""},
            {Reader::Data, "a negative zeta from the file",
                replaced(replaced(kData, "125,3", "-125,3"), "\"Zircon\"", "\"Apatite\""),
                "record 3: the zeta must be above 0, not -125", 3},
            {Reader::Data, "a zeta of 0 from the file in version 3.3",
                replaced(replaced(kData33, "125,3", "0,3"), "\"Zircon\"", "\"Apatite\""),
                "record 3: the zeta must be above 0, not 0", 3}});
    return cases;
}

std::vector<BadInputCase> grainAgeCases()
{
    const std::string header = kGrainAge.substr(0, kGrainAge.find("\"G1\""));
    auto cases = commonCases(Reader::GrainAge, kGrainAge, "record 1: unexpected end of file");
    cases.insert(cases.end(),
        {{Reader::GrainAge, "only the header", header, "grain 1: unexpected end of file", 6},
            {Reader::GrainAge, "a truncated grain", header + "\"G1\",40,30,20,26.1\n", "grain 1: unexpected end of file",
                6},
            {Reader::GrainAge, "a text count", replaced(kGrainAge, "40,30", "40,x"), "grain 1: Ni is not a number", 6},
            {Reader::GrainAge, "301 grains", "301" + header.substr(1) + grainRecords(301, "\"G\",10,10,10,1,1,1,1,1\n"),
                "the grain count must be from 1 to 300, not 301", 1},
            {Reader::GrainAge, "a count of -5", replaced(kGrainAge, "40,30", "40,-5"),
                "grain 1: Ni must be from 0 to 1000000000, not -5", 6},
            {Reader::GrainAge, "a count of 1e308", replaced(kGrainAge, "40,30", "1e308,30"),
                "grain 1: Ns must be from 0", 6},
            {Reader::GrainAge, "NaN", replaced(kGrainAge, "40,30", "nan,30"), "grain 1: Ns is not a number", 6},
            {Reader::GrainAge, "Inf", replaced(kGrainAge, "20,25,18", "20,25,inf"),
                "grain 2: the number of squares is not a number", 7},
            {Reader::GrainAge, "a text RhoD", replaced(kGrainAge, "4.85", "\"x\""), "record 3: RhoD is not a number", 3},
            {Reader::GrainAge, "a text age", replaced(kGrainAge, "60,12", "\"old\",12"), ""},
            // A single sample's ages are computed from its counts, its zeta, RhoD and square area.
            {Reader::GrainAge, "RhoD 0", replaced(kGrainAge, "207,\"\",4.85", "207,\"\",0"),
                "record 3: RhoD must be above 0, not 0", 3},
            {Reader::GrainAge, "a negative RhoD", replaced(kGrainAge, "207,\"\",4.85", "207,\"\",-4.85"),
                "record 3: RhoD must be above 0, not -4.85", 3},
            {Reader::GrainAge, "a negative zeta", replaced(kGrainAge, "\"Single\",120", "\"Single\",-120"),
                "record 2: the zeta must be above 0, not -120", 2},
            {Reader::GrainAge, "a square area of 0", replaced(kGrainAge, "76.56", "0"),
                "record 4: the square area must be above 0, not 0", 4}});
    return cases;
}

std::vector<BadInputCase> binomfitCases()
{
    const std::string header = kBinomfit.substr(0, kBinomfit.find("40,30"));
    // An empty file reads as an empty title first.
    auto cases = commonCases(Reader::Binomfit, kBinomfit, "RhoD record: unexpected end of file");
    cases.insert(cases.end(),
        {{Reader::Binomfit, "only the title", "Title\n", "RhoD record: unexpected end of file", 2},
            {Reader::Binomfit, "only the header", header, "no grain records", 5},
            {Reader::Binomfit, "a truncated grain", header + "40,30,20\n20,25\n", "grain 2: unexpected end of file", 6},
            {Reader::Binomfit, "a text count", replaced(kBinomfit, "40,30", "40,a"), "grain 1: Ni is not a number", 5},
            {Reader::Binomfit, "301 grains", header + grainRecords(301, "10,10,10\n"), "more than 300 grains", 305},
            {Reader::Binomfit, "300 grains", header + grainRecords(300, "10,10,10\n"), ""},
            {Reader::Binomfit, "a count of -5", replaced(kBinomfit, "40,30", "-5,30"),
                "grain 1: Ns must be from 0 to 1000000000, not -5", 5},
            {Reader::Binomfit, "a count of 1e308", replaced(kBinomfit, "40,30", "40,1e308"), "grain 1: Ni must be", 5},
            {Reader::Binomfit, "NaN", replaced(kBinomfit, "40,30", "NaN,30"), "grain 1: Ns is not a number", 5},
            {Reader::Binomfit, "Inf RhoD", replaced(kBinomfit, "485000", "-Inf"), "RhoD record: RhoD is not a number",
                3},
            // The sign of RhoD is dropped, as it always was in these files.
            {Reader::Binomfit, "a negative RhoD", replaced(kBinomfit, "485000", "-485000"), ""},
            {Reader::Binomfit, "a text zeta", replaced(kBinomfit, "120,3", "z,3"),
                "zeta record: the zeta is not a number", 4},
            {Reader::Binomfit, "RhoD 0", replaced(kBinomfit, "485000", "0"), "RhoD record: RhoD must be above 0, not 0", 3},
            {Reader::Binomfit, "a zeta of 0", replaced(kBinomfit, "120,3", "0,3"),
                "zeta record: the zeta must be above 0, not 0", 4},
            {Reader::Binomfit, "a negative zeta", replaced(kBinomfit, "120,3", "-120,3"),
                "zeta record: the zeta must be above 0, not -120", 4},
            {Reader::Binomfit, "a square area of 0", replaced(kBinomfit, "1e-6", "0"),
                "zeta record: the square area must be above 0, not 0", 4},
            {Reader::Binomfit, "all counts 0", header + "0,0,20\n0,0,18\n",
                "no grain has induced tracks (Ni above 0), so none has an age", 5}});
    return cases;
}

// The age-table reader reports "no ages in the file" for an empty file and for a file with only
// comments.
std::vector<BadInputCase> ageTableCases()
{
    auto cases = commonCases(Reader::AgeTable, kAgeTable, "no ages in the file");
    cases.insert(cases.end(),
        {{Reader::AgeTable, "only comments", "# ages of sample K-3\n\n#\n", "no ages in the file", 3},
            {Reader::AgeTable, "only the header", "age,1s\n", "a header but no ages", 1},
            {Reader::AgeTable, "a header without ages", "grain,t_err\nG1,3\n", "names no age column", 1},
            {Reader::AgeTable, "a header without errors", "grain,age\nG1,3\n", "names no error column", 1},
            {Reader::AgeTable, "a ragged row", replaced(kAgeTable, "G2,12,1.5", "G2,12"),
                "2 fields where the first row has 3", 3},
            {Reader::AgeTable, "an age of 0", replaced(kAgeTable, "40.5", "0"), "the age must be above 0", 2},
            {Reader::AgeTable, "an age of 1e308", replaced(kAgeTable, "40.5", "1e308"),
                "the age must be above 0 and at most 10000 Ma, not 1e308", 2},
            {Reader::AgeTable, "an age just above 10000 Ma", replaced(kAgeTable, "12,1.5", "10000.01,1.5"),
                "the age must be above 0 and at most 10000 Ma, not 10000.01", 3},
            {Reader::AgeTable, "an age of 10000 Ma", replaced(kAgeTable, "12,1.5", "10000,1.5"), ""},
            {Reader::AgeTable, "a negative error", replaced(kAgeTable, "1.5", "-1.5"), "the error must be above 0", 3},
            {Reader::AgeTable, "a text age", replaced(kAgeTable, "40.5", "old"), "the age \"old\" is not a number", 2},
            {Reader::AgeTable, "NaN", replaced(kAgeTable, "3.1", "nan"), "the error \"nan\" is not a number", 2},
            {Reader::AgeTable, "an empty error", replaced(kAgeTable, ",1.5", ","), "the error \"\" is not a number", 3},
            {Reader::AgeTable, "one number a row", "12\n13\n", "expected an age and its error, two numbers", 1},
            {Reader::AgeTable, "301 grains", grainRecords(301, "10,1\n"), "more than 300 grains", 301},
            {Reader::AgeTable, "300 grains", grainRecords(300, "10,1\n"), ""},
            {Reader::AgeTable, "garbage", "\x01\x02\xff,,,\n\"", "names no age column", 1},
            {Reader::AgeTable, "non-UTF-8 labels", "Probe,age,1s\nK\xf6ln,10,1\nK\xf6ln,12,1\n", ""}});
    return cases;
}

// Loads path with the reader of the case into state, as the window does: only on success.
Result<bool> loadInto(CallerState& state, Reader reader, const std::string& path)
{
    if (reader == Reader::Settings) {
        auto load = OpenSETTINGfile(path);
        if (!load)
            return load.error();
        state.settings = load.value().settings;
        return true;
    }
    auto load = reader == Reader::Data       ? OpenDATAfile(path, state.settings)
        : reader == Reader::GrainAge ? OpenGrainAgeFile(path, state.sample.GlassCode)
        : reader == Reader::AgeTable ? OpenAgeTableFile(path)
                                     : OpenBinomfitFile(path);
    if (!load)
        return load.error();
    state.sample = load.value().sample;
    load.value().settingsChange.applyTo(state.settings);
    return true;
}

// Builds the special paths in the temporary folder, and otherwise writes the case's text to a
// file.
std::string pathFor(const BadInputCase& c)
{
    namespace fs = std::filesystem;
    const fs::path folder = temporaryFolder();
    switch (c.special) {
    case Special::Folder:
        fs::create_directories(folder / "a-folder.zir");
        return (folder / "a-folder.zir").string();
    case Special::DanglingLink:
        // Removes any link left by an earlier case, since create_symlink fails when the link
        // already exists.
        fs::remove(folder / "dangling.zir");
        fs::create_symlink(folder / "nowhere.zir", folder / "dangling.zir");
        return (folder / "dangling.zir").string();
    case Special::Missing:
        // Nothing is created at this path.
        return (folder / "missing.zir").string();
    case Special::Fifo:
        return test_support::makeFifo(folder / "fifo.zir");
    case Special::LinkToFifo:
        fs::remove(folder / "fifo-link.zir");
        // The link points at a FIFO made for this case.
        fs::create_symlink(test_support::makeFifo(folder / "linked-fifo.zir"), folder / "fifo-link.zir");
        return (folder / "fifo-link.zir").string();
    case Special::None:
        break;
    }
    return writeTemporary("case.txt", c.text);
}

namespace fs = std::filesystem;

class BadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, FailsWithAClearErrorAndLeavesTheStateAsItWas)
{
    const BadInputCase& c = GetParam();
    // The settings and a version-3.3 sample are loaded first, so the state to preserve is not the
    // default one.
    CallerState state;
    ASSERT_TRUE(loadInto(state, Reader::Settings, writeTemporary("before.set", settingsText())).ok());
    ASSERT_TRUE(loadInto(state, Reader::Data, fixture("version33.zir")).ok());
    const CallerState before = state;

    const std::string path = pathFor(c);
    // For a link, loadWithoutWaiting gets the FIFO the link points to, while the loader itself
    // still gets the link.
    const auto fifo = c.special == Special::LinkToFifo ? fs::read_symlink(path).string() : path;
    const auto outcome
        = test_support::loadWithoutWaiting(fifo, [&, path] { return loadInto(state, c.reader, path); });
    if (c.reason.empty()) {
        ASSERT_TRUE(outcome.ok()) << outcome.error().describe();
        // Every valid sample text here has at least two grains, so a successful load shows at
        // least two.
        if (c.reader != Reader::Settings)
            EXPECT_GE(state.sample.Ngrain, 2);
        else
            EXPECT_EQ(state.settings.IrrLast(), 3);
        return;
    }
    ASSERT_FALSE(outcome.ok());
    // A failed load must leave both settings and sample exactly as before.
    EXPECT_EQ(state, before);
    // The error must name the path as given, even when that path is a link.
    EXPECT_EQ(outcome.error().file, path);
    EXPECT_EQ(outcome.error().line, c.line) << outcome.error().describe();
    // A substring match, so a case may give only the start of a longer message.
    EXPECT_NE(outcome.error().reason.find(c.reason), std::string::npos) << outcome.error().describe();
}

// One instantiation per reader, so the reader's name prefixes each case.
INSTANTIATE_TEST_SUITE_P(Settings, BadInputTest, testing::ValuesIn(settingsCases()));
INSTANTIATE_TEST_SUITE_P(Data, BadInputTest, testing::ValuesIn(dataCases()));
INSTANTIATE_TEST_SUITE_P(GrainAge, BadInputTest, testing::ValuesIn(grainAgeCases()));
INSTANTIATE_TEST_SUITE_P(Binomfit, BadInputTest, testing::ValuesIn(binomfitCases()));
INSTANTIATE_TEST_SUITE_P(AgeTable, BadInputTest, testing::ValuesIn(ageTableCases()));

// Line-end variants load exactly what the LF file loads.
TEST(BadInput, LineEndsAndAByteOrderMarkChangeNothing)
{
    // Every variant is read with the same settings, so only the text differs.
    const Settings settings = settingsFrom();
    auto expected = OpenDATAfile(writeTemporary("lf.zir", kData), settings);
    ASSERT_TRUE(expected.ok());
    for (const std::string& text : {lineEnds(kData, "\r\n"), lineEnds(kData, "\r"), "\xEF\xBB\xBF" + kData}) {
        auto load = OpenDATAfile(writeTemporary("variant.zir", text), settings);
        ASSERT_TRUE(load.ok());
        // Each variant goes to a different file than the LF one, so the title is copied before the
        // whole samples are compared.
        load.value().sample.FileTitle = expected.value().sample.FileTitle;
        EXPECT_EQ(load.value().sample, expected.value().sample);
    }
}

}  // namespace
}  // namespace kelvara
