#pragma once

#include <string>
#include <vector>

#include "app/analysis_window.h"
#include "app/fit_report.h"
#include "platform/host.h"

namespace kelvara {

class Workspace;

// The window "Profile Fit": the result of the last fit of the profile to the measured sample,
// as a table of node ages with their intervals and lines on dispersion, check and convergence,
// and the export of the posterior draws.
class FitResultForm final : public AnalysisWindow {
public:
    FitResultForm(const Workspace& workspace, Host& host) : m_workspace(workspace), m_host(host) {}

    [[nodiscard]] std::string name() const override { return "fit"; }
    [[nodiscard]] std::string menuCaption() const override { return "Profile Fit Results"; }
    void open() override { m_visible = true; }
    void close() override { m_visible = false; }
    [[nodiscard]] bool visible() const override { return m_visible; }
    [[nodiscard]] std::vector<const Surface*> surfaces() const override { return {}; }
    [[nodiscard]] std::vector<Figure> figures() const override { return {}; }
    [[nodiscard]] nlohmann::json dump() const override;

    // The title line and the report of the workspace's fit; a line that says there is none.
    [[nodiscard]] std::vector<std::string> lines() const;
    // "Export Draws as CSV...": every kept draw of the fit to a file the save dialog names.
    void exportDraws();

private:
    const Workspace& m_workspace;
    Host& m_host;
    bool m_visible = false;
};

}  // namespace kelvara
