/*
 * Fills the Profile Fit window from the workspace's current fit. It shows a title line followed by
 * fitReport's lines, or a single hint line when there is no fit. It also exports that fit's draws
 * to CSV and dumps the window's visibility and lines as JSON.
 */
#include "app/fit_result_form.h"

#include <filesystem>

#include "app/csv_export.h"
#include "app/workspace.h"
#include "data/load_messages.h"
#include "platform/numbers.h"
#include "platform/utf8_text.h"

namespace kelvara {

std::vector<std::string> FitResultForm::lines() const
{
    const ProfileFit* fit = m_workspace.profileFit();
    if (!fit)
        return {"No fit yet: choose Analysis > Fit Profile to Data File."};
    // The title names the sample's FileTitle and the axis limits the fit used. The axis may have
    // been widened beyond the plot's own axis.
    std::vector<std::string> result{"Fit of the profile to " + m_workspace.sample.FileTitle + " on the age axis "
                                    + plainText(fit->axis.young) + " to " + plainText(fit->axis.old) + " Ma"};
    const FitReport report = fitReport(*fit, m_workspace.model.sevenLayers, val(m_workspace.axes.maxElevation));
    result.insert(result.end(), report.lines.begin(), report.lines.end());
    return result;
}

void FitResultForm::exportDraws()
{
    const ProfileFit* fit = m_workspace.profileFit();
    if (!fit)
        return;
    // The save dialog starts in the folder of the data file.
    const std::string folder = std::filesystem::path(m_workspace.files.data).parent_path().string();
    const std::string path = m_host.saveFile({kCsvFileFilter, 2, folder, FileDialogKind::Save, "posterior-draws.csv"});
    // An empty path writes nothing. The save-error message is shown only when the writer's result
    // is true.
    if (!path.empty() && writePosteriorDrawsCsv(path, fit->draws))
        m_host.showMessage(saveErrorMessage(path));
}

// Builds the lines again on each call, so the dump follows the workspace's current fit.
nlohmann::json FitResultForm::dump() const
{
    return nlohmann::json{{"visible", m_visible}, {"lines", lines()}};
}

}  // namespace kelvara
