// File > Export: the plots as picture files and the samples as tables.
#include <filesystem>

#include "app/comparison_form.h"
#include "app/csv_export.h"
#include "app/main_form.h"
#include "data/load_messages.h"
#include "platform/paths.h"
#include "platform/text_output.h"
#include "plots/svg_writer.h"

namespace kelvara {
namespace {

const char* const kCsvFilter = "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv";

// The measured sample's table is proposed under the sample's own name.
std::string measuredTableName(const std::string& fileTitle)
{
    const std::string stem = std::filesystem::path(fileTitle).stem().string();
    return (stem.empty() ? std::string("measured") : stem) + "-grains.csv";
}

}  // namespace

void MainForm::exportMeasuredGrains()
{
    exportTable(measuredGrainsCsv(workspace.sample, workspace.ageSummary),
                measuredTableName(workspace.sample.FileTitle));
}

// The peaks of the comparison window's table, fitted now if the window never showed them.
void MainForm::exportPeaks()
{
    ComparisonForm& comparison = windows.get<ComparisonForm>();
    comparison.refresh();
    if (!comparison.peaks()) {
        host.showMessage({comparison.caption("lblPeaksTitle"), kProgramTitle});
        return;
    }
    exportTable(peaksCsv(*comparison.peaks()), "peaks.csv");
}

// Every plot the window lists, as "<name>.<extension>" in a chosen folder. Each file is written
// whole or not at all; the first one that fails stops the export with the save-error message.
void MainForm::exportPlots(const std::string& extension)
{
    const std::string folder = host.chooseFolder({"", 1, dataFolder(), FileDialogKind::Folder});
    if (folder.empty())
        return;
    windows.refresh();
    for (const std::string& name : surfaceNames()) {
        const Surface& plot = *surface(name);
        std::optional<std::string> picture;
        if (extension == "svg")
            picture = svgDocument(plot);
        else if (pictureRenderer)
            picture = pictureRenderer->render(plot, extension == "png" ? PictureFormat::Png : PictureFormat::Pdf);
        const std::string path = joinPath(folder, name + "." + extension);
        if (!picture || writeTextFile(path, *picture)) {
            host.showMessage(saveErrorMessage(path));
            return;
        }
    }
}

void MainForm::exportTable(const std::string& table, const std::string& suggestedName)
{
    const std::string path = host.saveFile({kCsvFilter, 2, dataFolder(), FileDialogKind::Save, suggestedName});
    if (!path.empty() && writeTextFile(path, table))
        host.showMessage(saveErrorMessage(path));
}

}  // namespace kelvara
