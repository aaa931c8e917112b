/*
 * Builds the analysis windows once, each owned by the list, and passes name lookups, workspace
 * notices and refreshes to them in the order they were built: comparison, power, density, fit
 * result, map.
 */
#include "app/analysis_windows.h"

#include "app/comparison_form.h"
#include "app/density_form.h"
#include "app/fit_result_form.h"
#include "app/map_form.h"
#include "app/power_form.h"

namespace kelvara {

AnalysisWindows::AnalysisWindows(const Workspace& workspace, Host& host, BandErrorSource bandError)
{
    m_windows.push_back(std::make_unique<ComparisonForm>(workspace));
    m_windows.push_back(std::make_unique<PowerForm>(workspace, host, std::move(bandError)));
    m_windows.push_back(std::make_unique<DensityForm>(workspace));
    m_windows.push_back(std::make_unique<FitResultForm>(workspace, host));
    m_windows.push_back(std::make_unique<MapForm>(workspace));
}

AnalysisWindow* AnalysisWindows::find(const std::string& name) const
{
    // A linear walk by name(); if two windows shared a name, the one built first would be
    // returned.
    for (const auto& window : m_windows)
        if (window->name() == name)
            return window.get();
    return nullptr;
}

void AnalysisWindows::workspaceChanged() const
{
    for (const auto& window : m_windows)
        window->workspaceChanged();
}

void AnalysisWindows::refresh() const
{
    for (const auto& window : m_windows)
        window->refresh();
}

}  // namespace kelvara
