#pragma once

#include "app/analysis_window.h"

namespace kelvara {

// An analysis window drawn from the workspace: it redraws at once while open and only on the next
// refresh while closed, so that clicks and drags stay cheap.
class FollowingWindow : public AnalysisWindow {
public:
    // Shows the window, brought up to date.
    void open() override
    {
        m_visible = true;
        refresh();
    }
    void close() override { m_visible = false; }
    [[nodiscard]] bool visible() const override { return m_visible; }
    void workspaceChanged() override
    {
        m_current = false;
        if (m_visible)
            refresh();
    }
    // Redraws the pictures and captions when a change has left them behind.
    void refresh() override
    {
        if (m_current)
            return;
        update();
        m_current = true;
    }
    // False until the first refresh and after each change of the workspace.
    [[nodiscard]] bool current() const { return m_current; }

private:
    // Draws the pictures and captions from the workspace.
    virtual void update() = 0;

    bool m_visible = false;
    bool m_current = false;
};

}  // namespace kelvara
