// File > Export: every listed plot as a picture file, the samples as tables; a failed write shows
// the save-error message and leaves no partial file.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/comparison_form.h"
#include "../cli/cli_run.h"
#include "app/csv_export.h"
#include "app/main_figures.h"
#include "platform/paths.h"
#include "plots/svg_writer.h"
#include "replay_fixture.h"

namespace kelvara {
namespace {

using cli_testing::contentOf;

// Adds helpers to ReplayTest's home folder and session: test folders, a sorted listing of a
// folder, and the exact save-error text a failed write is expected to show.
class ExportTest : public ReplayTest {
protected:
    // Creates the folder and any missing parents under the home folder, with no error if it
    // already exists, and returns its path so a script can answer a dialog with it.
    std::filesystem::path folder(const std::string& name)
    {
        const auto path = m_home / name;
        std::filesystem::create_directories(path);
        return path;
    }

    // Lists only the direct entries, subfolders included, so a folder that blocks a file name
    // shows up too; sorting removes directory_iterator's unspecified order from the comparisons.
    std::vector<std::string> filesIn(const std::filesystem::path& path)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The space before the comma belongs to the expected text, so a test compares the whole
    // message and not just a part of it.
    std::string saveError(const std::filesystem::path& path)
    {
        return "Error occurred while trying to save file: " + path.string() + " , please retry or check the file.";
    }
};

// Each test appends its own dialog answer, menu command and dump to this prefix, so every export
// starts from the state left by start and one click on pictElev.
const char* const kAfterSynthesis = "start\nclick pictElev 1500 700\n";

// A single parameter case: the menu caption that is chosen, and the extension that every written
// plot file must carry.
struct PlotFormat {
    const char* caption;
    const char* extension;
};

// Lets gtest name a failing case by its extension rather than printing the struct's raw bytes.
void PrintTo(const PlotFormat& format, std::ostream* os)
{
    *os << format.extension;
}

class PlotExportTest : public ExportTest, public testing::WithParamInterface<PlotFormat> {};

// The dialog line comes before the menu line, so it supplies the answer for the folder dialog that
// the export command opens.
TEST_P(PlotExportTest, WritesEveryPlotAsAFigureNamedForWhatItShows)
{
    const auto target = folder("plots");
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + target.string() + "\"\nmenu File Export \""
                              + GetParam().caption + "\"\ndump\n");
    EXPECT_TRUE(dumps[0]["messages"].empty());
    // There is one folder dialog and no save dialog, because every plot gets a fixed name inside
    // the chosen folder.
    ASSERT_EQ(dumps[0]["dialogs"].size(), 1u);
    EXPECT_EQ(dumps[0]["dialogs"][0]["kind"], "folder");
    const std::string extension = GetParam().extension;
    // No scale strips of their own: their ticks and numbers are part of the figures.
    EXPECT_EQ(filesIn(target),
              (std::vector<std::string>{"cdf." + extension, "density." + extension, "elevation." + extension,
                                        "histogram." + extension, "pearson." + extension, "power." + extension,
                                        "profile." + extension, "radial." + extension}));
    // The replay stands in for the painter with the SVG document of each figure.
    for (const Figure& figure : m_session->form.figures())
        EXPECT_EQ(contentOf(target / (figure.name + "." + extension)), svgDocument(figure)) << figure.name;
    // An SVG is written as the figure's own document, so the painter gets no requests; PNG and PDF
    // each ask it once per file, which gives eight requests for the eight files.
    const auto& requests = m_session->pictures.requests;
    EXPECT_EQ(requests.size(), extension == "svg" ? 0u : 8u);
}

// The generator turns each extension into the case name, for example
// Formats/PlotExportTest.WritesEveryPlotAsAFigureNamedForWhatItShows/png.
INSTANTIATE_TEST_SUITE_P(Formats, PlotExportTest,
                         testing::Values(PlotFormat{"Plots as PNG", "png"}, PlotFormat{"Plots as SVG", "svg"},
                                         PlotFormat{"Plots as PDF", "pdf"}),
                         [](const auto& info) { return std::string(info.param.extension); });

// The single recorded dialog shows that the folder was still asked for; the cancel answer leads to
// no message.
TEST_F(ExportTest, ACancelledFolderDialogWritesNothingAndSaysNothing)
{
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog cancel\nmenu File Export \"Plots as SVG\"\ndump\n");
    EXPECT_TRUE(dumps[0]["messages"].empty());
    EXPECT_EQ(dumps[0]["dialogs"].size(), 1u);
}

// The missing folder makes the first plot fail, and the first plot is elevation.pdf, so the
// message names that file and no other plot is tried after it.
TEST_F(ExportTest, AFolderThatIsGoneStopsAtTheFirstPlotWithTheSaveMessage)
{
    const auto gone = m_home / "gone";
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + gone.string()
                              + "\"\nmenu File Export \"Plots as PDF\"\ndump\n");
    ASSERT_EQ(dumps[0]["messages"].size(), 1u);
    EXPECT_EQ(dumps[0]["messages"][0]["text"], saveError(gone / "elevation.pdf"));
    EXPECT_EQ(dumps[0]["messages"][0]["title"], "Kelvara");
    EXPECT_EQ(dumps[0]["messages"][0]["icon"], "exclamation");
    // The export did not create the chosen folder, either before or after the failure.
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A subfolder named histogram.svg takes that plot's name. Elevation and profile are written first,
// and histogram fails. The listing still shows histogram.svg, but only as the blocking folder.
TEST_F(ExportTest, APlotNameTakenByAFolderFailsThereAndKeepsTheFilesBeforeIt)
{
    const auto target = folder("plots");
    std::filesystem::create_directories(target / "histogram.svg");
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + target.string()
                              + "\"\nmenu File Export \"Plots as SVG\"\ndump\n");
    ASSERT_EQ(dumps[0]["messages"].size(), 1u);
    EXPECT_EQ(dumps[0]["messages"][0]["text"], saveError(target / "histogram.svg"));
    // The plots before it are whole; nothing half-written or temporary is left.
    EXPECT_EQ(filesIn(target), (std::vector<std::string>{"elevation.svg", "histogram.svg", "profile.svg"}));
    // front() is the elevation figure, the first one written, and its file must be complete.
    EXPECT_EQ(contentOf(target / "elevation.svg"), svgDocument(m_session->form.figures().front()));
}

// The main window's four plots in one file, its format from the name chosen.
TEST_F(ExportTest, TheCombinedFigureTakesItsFormatFromTheChosenName)
{
    const auto target = folder("figure");
    // chosen is the name given in the save dialog, written is the file expected on disk, and
    // painted says whether the painter is asked.
    struct Case {
        const char* chosen;
        const char* written;
        bool painted;
    };
    // Traced: .svg is written directly; .PDF keeps its capitals and is painted; a missing
    // extension gets .png; the unknown .jpg keeps its name and gains .png, giving main.jpg.png.
    for (const Case& named : {Case{"main.svg", "main.svg", false}, Case{"main.PDF", "main.PDF", true},
                              Case{"main.png", "main.png", true}, Case{"main", "main.png", true},
                              Case{"main.jpg", "main.jpg.png", true}}) {
        const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + (target / named.chosen).string()
                                  + "\"\nmenu File Export \"Main Plots as One Figure\"\ndump\n");
        EXPECT_TRUE(dumps[0]["messages"].empty()) << named.chosen;
        ASSERT_EQ(dumps[0]["dialogs"].size(), 1u);
        EXPECT_EQ(dumps[0]["dialogs"][0]["kind"], "save");
        // The suggested name stays main-plots.png whatever name is finally chosen.
        EXPECT_EQ(dumps[0]["dialogs"][0]["suggested_name"], "main-plots.png");
        // The expected document is rebuilt from the session's workspace and plots after each
        // replay, so the comparison follows that replay's state.
        const Figure combined = combinedMainFigure(m_session->form.workspace, m_session->form.plots);
        EXPECT_EQ(contentOf(target / named.written), svgDocument(combined)) << named.chosen;
        EXPECT_EQ(m_session->pictures.requests.size(), named.painted ? 1u : 0u) << named.chosen;
    }
    // The four figures' panels, each the plot and its frame.
    const Figure combined = combinedMainFigure(m_session->form.workspace, m_session->form.plots);
    EXPECT_EQ(combined.panels.size(), 8u);

    // Only the parent folder is missing, so the message names the full chosen path.
    const auto gone = m_home / "gone" / "main.svg";
    const auto failed = replay(std::string(kAfterSynthesis) + "dialog \"" + gone.string()
                               + "\"\nmenu File Export \"Main Plots as One Figure\"\ndump\n");
    ASSERT_EQ(failed[0]["messages"].size(), 1u);
    EXPECT_EQ(failed[0]["messages"][0]["text"], saveError(gone));
}

// A file without its owner's write permission is kept from changes, by its mode bits, even for the
// superuser the tests run as: every save to it shows the save-error message and leaves it as it was.
TEST_F(ExportTest, EverySaveRefusesAReadOnlyFileAndKeepsIt)
{
    const auto target = folder("read-only");
    // file is both the name pre-written as read-only and the name the message must report; menu is
    // the command that saves it.
    struct Save {
        const char* file;
        std::string menu;
    };
    // Five saves go through three export commands and Save Scenario, in both PNG and PDF for the
    // combined figure.
    for (const Save& save : {Save{"main.png", "File Export \"Main Plots as One Figure\""},
                             Save{"main.pdf", "File Export \"Main Plots as One Figure\""},
                             Save{"elevation.pdf", "File Export \"Plots as PDF\""},
                             Save{"grains.csv", "File Export \"Working Set as CSV\""},
                             Save{"scenario.json", "File \"Save Scenario\""}}) {
        const auto kept = target / save.file;
        std::ofstream(kept) << "earlier";
        // 0444 gives read permission to everyone and write permission to nobody.
        std::filesystem::permissions(kept, static_cast<std::filesystem::perms>(0444));
        // Plots as PDF asks for a folder, so the folder is given and its first plot,
        // elevation.pdf, is the blocked file; the other commands are given the file itself.
        const std::string chosen = save.menu.find("Plots as PDF") != std::string::npos ? target.string() : kept.string();
        const auto dumps
            = replay(std::string(kAfterSynthesis) + "dialog \"" + chosen + "\"\nmenu " + save.menu + "\ndump\n");
        ASSERT_EQ(dumps[0]["messages"].size(), 1u) << save.file;
        EXPECT_EQ(dumps[0]["messages"][0]["text"], saveError(kept)) << save.file;
        EXPECT_EQ(contentOf(kept), "earlier") << save.file;
        // The folder's own permissions still allow removal, so each case starts again with an
        // empty read-only folder.
        std::filesystem::remove_all(target);
        folder("read-only");
    }
}

// A folder chosen as the file is refused: no FOLDER.png appears beside it.
TEST_F(ExportTest, TheCombinedFigureRefusesAFolder)
{
    // A folder is given where the save dialog expects a file name.
    const auto target = folder("figures");
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + target.string()
                              + "\"\nmenu File Export \"Main Plots as One Figure\"\ndump\n");
    ASSERT_EQ(dumps[0]["messages"].size(), 1u);
    // The reason is added as a second paragraph after two carriage returns.
    EXPECT_EQ(dumps[0]["messages"][0]["text"], saveError(target) + "\r\r" + target.string() + ": is a folder, not a file");
    // No fallback file next to the folder, no file inside it, and no paint request all show that
    // the refusal happened before any write.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".png"));
    EXPECT_TRUE(filesIn(target).empty());
    EXPECT_TRUE(m_session->pictures.requests.empty());
}

// caption is the menu entry that is chosen; suggestedName is the name its save dialog must
// propose.
struct TableCase {
    const char* caption;
    const char* suggestedName;
};

void PrintTo(const TableCase& table, std::ostream* os)
{
    *os << table.suggestedName;
}

class TableExportTest : public ExportTest, public testing::WithParamInterface<TableCase> {
protected:
    // Picks the CSV builder that matches the caption; any other caption falls to measured grains,
    // which also needs the comparison window's summary.
    std::string expectedTable() const
    {
        const MainForm& form = m_session->form;
        const std::string caption = GetParam().caption;
        if (caption == "Synthetic Sample as CSV")
            return syntheticSampleCsv(form.workspace.model);
        if (caption == "Working Set as CSV")
            return workingSetCsv(form.workspace.model);
        return measuredGrainsCsv(form.workspace.sample, form.windows.get<ComparisonForm>().summary());
    }
};

// Before exporting, the script ticks chkRandom, enters 30 and presses cmdSelRand.
TEST_P(TableExportTest, SavesTheTableUnderTheChosenName)
{
    const auto path = folder("tables") / "chosen.csv";
    const auto dumps = replay(std::string(kAfterSynthesis) + "check chkRandom 1\ntext txtNrandSel 30\npress cmdSelRand\n"
                              + "dialog \"" + path.string() + "\"\nmenu File Export \"" + GetParam().caption + "\"\ndump\n");
    EXPECT_TRUE(dumps[0]["messages"].empty());
    ASSERT_EQ(dumps[0]["dialogs"].size(), 1u);
    EXPECT_EQ(dumps[0]["dialogs"][0]["kind"], "save");
    EXPECT_EQ(dumps[0]["dialogs"][0]["suggested_name"], GetParam().suggestedName);
    // The filter is written as pairs of a description and a pattern, separated by '|'.
    EXPECT_EQ(dumps[0]["dialogs"][0]["filter"], "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv");
    EXPECT_EQ(contentOf(path), expectedTable());
    // The chosen file is the only entry in the folder, so no temporary file is left behind.
    EXPECT_EQ(filesIn(path.parent_path()), std::vector<std::string>{"chosen.csv"});
}

// One replay makes two failed saves: the first to a folder named like a CSV, the second into a
// missing folder. Neither touches kept.csv.
TEST_P(TableExportTest, AFailedSaveShowsTheMessageAndKeepsTheEarlierFile)
{
    const auto path = folder("tables") / "kept.csv";
    std::ofstream(path) << "earlier";
    const auto blocked = folder("tables/a-folder.csv");
    const auto dumps = replay(std::string(kAfterSynthesis) + "dialog \"" + blocked.string() + "\"\nmenu File Export \""
                              + GetParam().caption + "\"\ndialog \"" + (m_home / "gone" / "t.csv").string()
                              + "\"\nmenu File Export \"" + GetParam().caption + "\"\ndump\n");
    ASSERT_EQ(dumps[0]["messages"].size(), 2u);
    EXPECT_EQ(dumps[0]["messages"][0]["text"], saveError(blocked));
    EXPECT_EQ(dumps[0]["messages"][1]["text"], saveError(m_home / "gone" / "t.csv"));
    EXPECT_EQ(contentOf(path), "earlier");
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // The only entries are the blocking folder and the untouched earlier file; nothing appears
    // under the missing folder.
    EXPECT_EQ(filesIn(path.parent_path()), (std::vector<std::string>{"a-folder.csv", "kept.csv"}));
}

// The comparison window's peaks, fitted for the export when the window never showed them.
TEST_F(ExportTest, SavesThePeaksOfTheComparisonTable)
{
    const auto path = folder("tables") / "peaks.csv";
    // The script is only start, with no click, and the peaks are fitted when the export asks for
    // them.
    const auto dumps = replay("start\ndialog \"" + path.string() + "\"\nmenu File Export \"Peaks as CSV\"\ndump\n");
    EXPECT_TRUE(dumps[0]["messages"].empty()) << dumps[0]["messages"];
    EXPECT_EQ(dumps[0]["dialogs"][0]["suggested_name"], "peaks.csv");
    const auto& peaks = m_session->form.windows.get<ComparisonForm>().peaks();
    ASSERT_TRUE(peaks);
    const std::string table = contentOf(path);
    EXPECT_EQ(table, peaksCsv(*peaks));
    // Rows end in CRLF, so everything before the first "\r\n" is the header row.
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "peak,age,age_se,age_se_with_calibration,proportion,proportion_se,sigma,mu");
    // One newline per row: the header plus one per peak, so three peaks give four.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), static_cast<long>(peaks->peaks.size() + 1));

    // A composite sample has no peaks: a message instead of a file.
    const auto none = replay("start\ndialog \"" KELVARA_FIXTURES "/data/composite.gra\"\nmenu File Import \"Import CL Age File\"\n"
                             "menu File Export \"Peaks as CSV\"\ndump\n");
    ASSERT_EQ(none[0]["messages"].size(), 1u);
    EXPECT_EQ(none[0]["messages"][0]["text"],
              "No peaks: peaks need a single sample: composite.gra is a composite of several");
}

// "pop-207-grains.csv" becomes pop_207_grains, because gtest case names may use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, TableExportTest,
                         testing::Values(TableCase{"Synthetic Sample as CSV", "synthetic-sample.csv"},
                                         TableCase{"Working Set as CSV", "working-set.csv"},
                                         TableCase{"Measured Grains as CSV", "pop-207-grains.csv"}),
                         [](const auto& info) {
                             std::string name = info.param.suggestedName;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kelvara
