// File > Export: the plots as picture files and the samples as tables.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/comparison_form.h"
#include "app/csv_export.h"
#include "app/main_figures.h"
#include "app/main_form.h"
#include "data/load_messages.h"
#include "platform/paths.h"
#include "platform/text_output.h"
#include "plots/svg_writer.h"

namespace kelvara {
namespace {

const char* const kFigureFilter = "PNG Images (*.png)|*.png|SVG Images (*.svg)|*.svg|PDF Documents (*.pdf)|*.pdf";

// "png", "svg" or "pdf" from a picture file's extension, in any case; nothing for another one.
std::optional<std::string> pictureFormatOf(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* format : {"png", "svg", "pdf"})
        if (extension == std::string(".") + format)
            return format;
    return std::nullopt;
}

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

// Every plot as a figure, "<figure name>.<extension>" in a chosen folder. Each file is written
// whole or not at all; the first one that fails stops the export with the save-error message.
void MainForm::exportPlots(const std::string& extension)
{
    const std::string folder = host.chooseFolder({"", 1, dataFolder(), FileDialogKind::Folder});
    if (folder.empty())
        return;
    windows.refresh();
    const std::vector<Figure> all = figures();
    const std::vector<std::optional<std::string>> pictures = picturesOf(all, extension);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!writePicture(pictures[i], joinPath(folder, all[i].name + "." + extension)))
            return;
}

// The main window's four plots in one figure; the file's extension (.png, .svg or .pdf) says
// the format, and a name without one of them becomes a PNG file. A folder is refused rather than
// given a file of its name beside it.
void MainForm::exportCombinedFigure()
{
    std::string path = host.saveFile({kFigureFilter, 1, dataFolder(), FileDialogKind::Save, "main-plots.png"});
    if (path.empty())
        return;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        host.showMessage(withReason(saveErrorMessage(path), LoadError{path, 0, "is a folder, not a file"}));
        return;
    }
    if (!pictureFormatOf(path))
        path += ".png";
    const Figure combined = combinedMainFigure(workspace, plots);
    static_cast<void>(writePicture(picturesOf({&combined, 1}, *pictureFormatOf(path)).front(), path));
}

std::vector<std::optional<std::string>> MainForm::picturesOf(std::span<const Figure> figures,
                                                             const std::string& format) const
{
    if (format == "svg") {
        std::vector<std::optional<std::string>> documents;
        for (const Figure& figure : figures)
            documents.emplace_back(svgDocument(figure));
        return documents;
    }
    if (!pictureRenderer)
        return std::vector<std::optional<std::string>>(figures.size());
    return pictureRenderer->renderAll(figures, format == "pdf" ? PictureFormat::Pdf : PictureFormat::Png);
}

bool MainForm::writePicture(const std::optional<std::string>& picture, const std::string& path)
{
    if (!picture || writeTextFile(path, *picture)) {
        host.showMessage(saveErrorMessage(path));
        return false;
    }
    return true;
}

void MainForm::exportTable(const std::string& table, const std::string& suggestedName)
{
    const std::string path = host.saveFile({kCsvFileFilter, 2, dataFolder(), FileDialogKind::Save, suggestedName});
    if (!path.empty() && writeTextFile(path, table))
        host.showMessage(saveErrorMessage(path));
}

}  // namespace kelvara
