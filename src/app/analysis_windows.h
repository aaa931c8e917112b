#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analysis_window.h"
#include "app/workspace.h"
#include "platform/host.h"

namespace kelvara {

// What an analysis window may read of the main window besides the workspace: the extra-Poissonian
// error that "Add error" asks for, or nothing while it is cleared.
using BandErrorSource = std::function<std::optional<std::string>()>;

// The analysis windows of the program, built once from the workspace and the Host. A new analysis
// window is a class of its own, added to the list in analysis_windows.cpp, with its item in the
// Analysis menu and a view on the desktop; the main form reaches it only through this list.
class AnalysisWindows {
public:
    AnalysisWindows(const Workspace& workspace, Host& host, BandErrorSource bandError);

    // The window of that name; nullptr for none.
    [[nodiscard]] AnalysisWindow* find(const std::string& name) const;
    // The window of that type (there is one of each).
    template <class Window>
    [[nodiscard]] Window& get() const
    {
        for (const auto& window : m_windows)
            if (auto* typed = dynamic_cast<Window*>(window.get()))
                return *typed;
        throw std::logic_error("no such analysis window");
    }
    [[nodiscard]] const std::vector<std::unique_ptr<AnalysisWindow>>& all() const { return m_windows; }

    // Tells every window that the synthesis or the measured sample changed.
    void workspaceChanged() const;
    // Brings every window up to date before its pictures are read.
    void refresh() const;

private:
    std::vector<std::unique_ptr<AnalysisWindow>> m_windows;
};

}  // namespace kelvara
