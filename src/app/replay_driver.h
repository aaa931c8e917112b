#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/replay_script.h"
#include "app/shared_state.h"
#include "platform/recording_host.h"

namespace kelvara {

// The main window driven by a replay script, without a display: a recording host answers the
// file dialogs from the script and keeps the messages, beeps and opened addresses for dumps.
// Exported PNG and PDF plots are written as SVG documents under their names (SvgPictureRenderer).
class ReplaySession {
public:
    // scriptFolder: relative dialog paths are taken from there.
    explicit ReplaySession(std::string scriptFolder);

    // Runs the events in order, printing one JSON line per dump. Returns "" when the script ran
    // to its end or to "Exit", else "line N: why" for the first malformed line.
    [[nodiscard]] std::string run(const std::vector<ReplayLine>& lines, std::ostream& out);

    SharedState shared;
    RecordingHost host;
    MainForm form;
    SvgPictureRenderer pictures;

private:
    [[nodiscard]] std::string runLine(const ReplayLine& line, std::ostream& out);
    [[nodiscard]] std::string runOptions(const std::vector<std::string>& words);
    // The power window's controls: its two choices of the second sample, the runs box,
    // "Calculate" and "Close".
    [[nodiscard]] std::string runPower(const std::vector<std::string>& words);
    void ensureStarted();
    void dump(std::ostream& out, bool withSurfaces);

    std::string m_scriptFolder;
    bool m_started = false;
    std::vector<std::string> m_ignored;
    std::size_t m_messagesDumped = 0;
    int m_beepsDumped = 0;
    std::size_t m_dialogsDumped = 0;
};

}  // namespace kelvara
