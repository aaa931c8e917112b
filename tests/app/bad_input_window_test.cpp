// Bad files loaded through the main window's menus: each failed load shows its message and
// leaves every caption, control, plot and model value exactly as before; line-end variants and a
// byte-order mark load like the plain file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "fifo_input.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

// How one kind of file is loaded and what a valid one looks like.
struct FileKind {
    std::string name;
    std::string menu;  // the replay line that opens the dialog
    std::string title;  // title of the load-error message
    std::string valid;
    std::string header;  // the text before the first record of data
    std::string key;  // the first two numbers of the first record, "a,b"
    std::function<std::string(int)> withRecords;  // a valid file of that many records
    // Files of this kind that read but describe no sample the program can date: each is refused.
    std::vector<std::pair<std::string, std::string>> undatable = {};
};

std::string repeated(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

const std::string kDataHeader = "2,\"S\",\"test\"\n\"Tester\",\"2024\",207\n125,3,100\n4.85,\"CN_1\",\"Zircon\"\n";
const std::string kGrainAgeHeader = "2,\"G\",\"grains\",\"2024\",\"Tester\"\n\"Single\",120,\"\",3,\"Zircon\"\n"
                                    "\"\",207,\"\",4.85,\"CN_1\"\n\"\",76.56,\"\",4850\n,,,,,,,,\n";
const std::string kBinomfitHeader = "Title\n;comment\n485000,2,40\n120,3,1e-6\n";
const std::string kAgeTableHeader = "grain,1s,age\n";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

std::vector<FileKind> fileKinds()
{
    return {
        {"data", "menu File \"Load CL Data File\"", "CORDLEAF", kDataHeader + "40,30,20\n20,25,18\n", kDataHeader,
            "40,30",
            [](int n) { return std::to_string(n) + kDataHeader.substr(1) + repeated(n, "10,10,10\n"); },
            {{"no induced tracks", kDataHeader + "40,0,20\n20,0,18\n"}, {"0 squares", kDataHeader + "40,30,0\n20,25,18\n"}}},
        {"grain_age", "menu File Import \"Import CL Age File\"", "Kelvara",
            kGrainAgeHeader + "\"G1\",40,30,20,26.1,19.6,60,12,100\n\"G2\",20,25,18,14.5,18.1,25,5,80\n",
            kGrainAgeHeader, "40,30",
            [](int n) {
                return std::to_string(n) + kGrainAgeHeader.substr(1) + repeated(n, "\"G\",10,10,10,1,1,1,1,1\n");
            },
            {{"RhoD 0", replaced(kGrainAgeHeader, "4.85", "0") + "\"G1\",40,30,20,26.1,19.6,60,12,100\n"},
                {"a negative zeta", replaced(kGrainAgeHeader, "120", "-120") + "\"G1\",40,30,20,26.1,19.6,60,12,100\n"}}},
        {"binomfit", "menu File Import \"Import Binomfit Data File\"", "Kelvara",
            kBinomfitHeader + "40,30,20\n20,25,18\n", kBinomfitHeader, "40,30",
            [](int n) { return kBinomfitHeader + repeated(n, "10,10,10\n"); },
            {{"RhoD 0", replaced(kBinomfitHeader, "485000", "0") + "40,30,20\n"},
                {"a square area of 0", replaced(kBinomfitHeader, "1e-6", "0") + "40,30,20\n"},
                {"all counts 0", kBinomfitHeader + "0,0,20\n0,0,18\n"}}},
        // The age is the second number of a record, so that the table's huge number is an age.
        {"age_table", "menu File Import \"Import Age Table (CSV)\"", "Kelvara",
            kAgeTableHeader + "G1,3.1,40.5\nG2,1.5,12\n", kAgeTableHeader, "3.1,40.5",
            [](int n) { return kAgeTableHeader + repeated(n, "G,1,10\n"); }},
        {"elevation", "menu File \"Load Elevation File\"", "Kelvara", "400,1.5\n600,4.2\n", "", "400,1.5",
            [](int n) { return repeated(n, "500,1\n"); }},
    };
}

enum class Outcome { Fails, LoadsLikeThePlainFile, Loads };
enum class Special { None, Folder, DanglingLink, Fifo };

struct BadInput {
    std::string kind;
    std::string row;
    std::string content;
    Outcome outcome;
    Special special = Special::None;
};

void PrintTo(const BadInput& bad, std::ostream* os)
{
    *os << bad.kind << ": " << bad.row;
}

std::string withLineEnds(const std::string& text, const std::string& end)
{
    return std::regex_replace(text, std::regex("\n"), end);
}

// The table: the same rows for every kind of file.
std::vector<BadInput> badInputs()
{
    std::vector<BadInput> rows;
    for (const FileKind& kind : fileKinds()) {
        const std::string first = kind.key.substr(0, kind.key.find(','));
        const std::string second = kind.key.substr(kind.key.find(',') + 1);
        const auto secondNumber = [&](const std::string& value) { return replaced(kind.valid, kind.key, first + "," + value); };
        std::vector<BadInput> table{
            {kind.name, "empty file", "", Outcome::Fails},
            {kind.name, "only a header", kind.header, Outcome::Fails},
            {kind.name, "truncated record", kind.valid.substr(0, kind.valid.rfind(',')) + "\n", Outcome::Fails},
            {kind.name, "non-numeric field", secondNumber("abc"), Outcome::Fails},
            {kind.name, "a count of -5", secondNumber("-5"), Outcome::Fails},
            // A frequency of 1e308 is a finite weight; the counts of the sample files and the ages
            // of an age table are bounded.
            {kind.name, "a huge number", secondNumber("1e308"),
                kind.name == "elevation" ? Outcome::Loads : Outcome::Fails},
            {kind.name, "NaN text", secondNumber("NaN"), Outcome::Fails},
            {kind.name, "Inf text", secondNumber("Inf"), Outcome::Fails},
            {kind.name, "garbage", std::string("\x01\x02\xff,\x7f\x00\"", 7), Outcome::Fails},
            {kind.name, "CRLF line ends", withLineEnds(kind.valid, "\r\n"), Outcome::LoadsLikeThePlainFile},
            {kind.name, "CR line ends", withLineEnds(kind.valid, "\r"), Outcome::LoadsLikeThePlainFile},
            {kind.name, "byte-order mark", "\xEF\xBB\xBF" + kind.valid, Outcome::LoadsLikeThePlainFile},
            {kind.name, "a directory", "", Outcome::Fails, Special::Folder},
            {kind.name, "a dangling symbolic link", "", Outcome::Fails, Special::DanglingLink},
            {kind.name, "a FIFO", "", Outcome::Fails, Special::Fifo},
        };
        for (const auto& [row, content] : kind.undatable)
            table.push_back({kind.name, row, content, Outcome::Fails});
        const int largest = kind.name == "elevation" ? 1000 : 300;
        table.push_back({kind.name, "largest size", kind.withRecords(largest), Outcome::Loads});
        table.push_back({kind.name, "one record too many", kind.withRecords(largest + 1), Outcome::Fails});
        rows.insert(rows.end(), table.begin(), table.end());
    }
    return rows;
}

class BadInputWindowTest : public ReplayTest, public testing::WithParamInterface<BadInput> {
protected:
    const FileKind& kind() const
    {
        static const std::vector<FileKind> kinds = fileKinds();
        for (const FileKind& kind : kinds)
            if (kind.name == GetParam().kind)
                return kind;
        throw std::logic_error("unknown kind");
    }

    // A file of that content (or a folder, or a dangling link) in the test's home folder.
    std::string place(const std::string& name, const BadInput& bad)
    {
        const std::filesystem::path path = m_home / name;
        std::filesystem::remove_all(path);
        if (bad.special == Special::Folder)
            std::filesystem::create_directory(path);
        else if (bad.special == Special::DanglingLink)
            std::filesystem::create_symlink(m_home / "nowhere", path);
        else if (bad.special == Special::Fifo)
            test_support::makeFifo(path);
        else
            std::ofstream(path, std::ios::binary) << bad.content;
        return path.string();
    }

    // The window before and after loading path over the start-up state (with an edited curve).
    std::vector<nlohmann::json> load(const std::string& path)
    {
        return replay("start\nclick pictElev 1000 1000 left\nclick pictProf 2000 700 left\ndump\ndialog \"" + path
            + "\"\n" + kind().menu + "\ndump\n");
    }
};

// The window's state in a dump, without what only reports events.
nlohmann::json stateOf(nlohmann::json dump)
{
    for (const char* events : {"messages", "dialogs", "beeps", "ignored"})
        dump.erase(events);
    return dump;
}

TEST_P(BadInputWindowTest, ShowsItsMessageOrLoadsAndNeverChangesStateOnFailure)
{
    const BadInput& bad = GetParam();
    const std::string path = place(bad.kind + "-input", bad);
    const auto dumps = test_support::loadWithoutWaiting(path, [this, &path] { return load(path); });
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json& after = dumps[1];
    const std::string loadError = "Error occurred while trying to load file: " + path + " , please retry or check the file.";
    std::vector<std::string> errors;
    for (const auto& message : after["messages"])
        if (message["text"].get<std::string>().starts_with("Error occurred"))
            errors.push_back(message.dump());

    if (bad.outcome == Outcome::Fails) {
        ASSERT_EQ(after["messages"].size(), 1u) << after["messages"].dump().substr(0, 400);
        // The program's message, then the reader's reason: "path: why" or "path:line: why".
        static const std::regex reason(R"(^(:[0-9]+)?: [^\r\n]+$)");
        const std::string text = after["messages"][0]["text"];
        ASSERT_TRUE(text.starts_with(loadError + "\r\r" + path)) << text;
        EXPECT_TRUE(std::regex_search(text.substr(loadError.size() + 2 + path.size()), reason)) << text;
        EXPECT_EQ(after["messages"][0]["title"], kind().title);
        EXPECT_EQ(after["messages"][0]["icon"], "exclamation");
        EXPECT_TRUE(stateOf(after) == stateOf(dumps[0])) << "the failed load changed the window";
        return;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(stateOf(after) == stateOf(dumps[0])) << "the load changed nothing";
    static const std::regex notANumber(R"((^|[^a-z])(nan|inf)([^a-z]|$))", std::regex::icase);
    for (const auto& [label, caption] : after["captions"].items())
        EXPECT_FALSE(std::regex_search(caption.get<std::string>(), notANumber)) << label << ": " << caption;
    if (bad.outcome == Outcome::LoadsLikeThePlainFile) {
        // The same path with the plain text must give the same window and the same messages.
        place(bad.kind + "-input", BadInput{bad.kind, "plain", kind().valid, Outcome::Loads});
        const auto plain = load(path);
        EXPECT_TRUE(after == plain[1]) << "loads differently from the plain file";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputWindowTest, testing::ValuesIn(badInputs()),
    [](const testing::TestParamInfo<BadInput>& info) {
        return std::regex_replace(info.param.kind + "_" + info.param.row, std::regex("[^A-Za-z0-9]"), "_");
    });

}  // namespace
}  // namespace kelvara
