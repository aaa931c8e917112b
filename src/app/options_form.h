#pragma once

#include <optional>
#include <string>

#include "platform/host.h"

namespace kelvara {

// What the Options dialog shows and edits.
struct OptionsFields {
    std::string txtMaxElev;
    std::string txtMaxFT;
    std::string txtMinFT;
    std::string txtBarW;
    bool chkFreqDist = false;
    bool chkHorizLines = true;
    // The measured sample behind the synthetic bars; no check of its own.
    bool chkMeasuredBars = false;
};

// The values OK applies when every check has passed; captions are the decimal text of each value.
struct OptionsApplied {
    std::string youngCaption;
    std::string oldCaption;
    std::string maxElevCaption;
    double barWidth = 0;
    bool showFreqDist = false;
    bool showHorizLines = true;
    bool showMeasuredBars = false;
};

// The Options dialog without a toolkit: refilled on every activation, checked field by field on
// OK. A refused OK leaves the dialog open with the field emptied and focused as its check says.
class OptionsForm {
public:
    // Fills the fields from the main window's captions and the workspace's switches.
    void activate(const std::string& maxElevCaption, const std::string& oldCaption, const std::string& youngCaption,
                  double barWidth, bool showFreqDist, bool showHorizLines, bool showMeasuredBars = false);

    struct OkOutcome {
        std::optional<OptionsApplied> applied;  // set when every check passed
        std::optional<Message> message;         // the refusal, when one check failed
        bool beep = false;
    };
    // Runs the nine checks in order, then holds both ages within -10000..10000 Ma (the field out
    // of them is focused, not emptied); on success the dialog closes.
    [[nodiscard]] OkOutcome pressOk();
    void pressCancel() { m_visible = false; }

    [[nodiscard]] bool visible() const { return m_visible; }
    // The control that has the focus ("" when none was set by a check).
    [[nodiscard]] const std::string& focus() const { return m_focus; }

    // What the dialog's boxes hold; the dialog writes the user's typing here.
    OptionsFields fields;

private:
    bool m_visible = false;
    std::string m_focus;
};

}  // namespace kelvara
