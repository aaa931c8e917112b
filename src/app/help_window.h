#pragma once

#include <string>

namespace kelvara {

// The help window: one text that each help command replaces.
class HelpWindow {
public:
    // Shows the window with this text.
    void open(std::string text)
    {
        m_text = std::move(text);
        m_visible = true;
    }
    void close() { m_visible = false; }
    [[nodiscard]] bool visible() const { return m_visible; }
    [[nodiscard]] const std::string& text() const { return m_text; }

private:
    bool m_visible = false;
    std::string m_text;
};

}  // namespace kelvara
