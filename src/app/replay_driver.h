#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/replay_script.h"
#include "app/workspace.h"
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

    Workspace workspace;
    RecordingHost host;
    MainForm form;
    SvgPictureRenderer pictures;

private:
    // Runs one line by the handler of its event; "" or why the line is malformed.
    [[nodiscard]] std::string runLine(const ReplayLine& line, std::ostream& out);
    // A path of the script, taken from the script's folder when it is relative.
    [[nodiscard]] std::string resolve(const std::string& path) const;
    [[nodiscard]] std::string runStart(const std::vector<std::string>& words);
    [[nodiscard]] std::string runDialog(const std::vector<std::string>& words);
    [[nodiscard]] std::string runAnswer(const std::vector<std::string>& words);
    [[nodiscard]] std::string runClick(const std::vector<std::string>& words);
    [[nodiscard]] std::string runMove(const std::vector<std::string>& words);
    [[nodiscard]] std::string runRelease(const std::vector<std::string>& words);
    [[nodiscard]] std::string runMenu(const std::vector<std::string>& words);
    [[nodiscard]] std::string runCheck(const std::vector<std::string>& words);
    [[nodiscard]] std::string runText(const std::vector<std::string>& words);
    [[nodiscard]] std::string runPress(const std::vector<std::string>& words);
    [[nodiscard]] std::string runHelp(const std::vector<std::string>& words);
    [[nodiscard]] std::string runDump(const std::vector<std::string>& words);
    [[nodiscard]] std::string runOptions(const std::vector<std::string>& words);
    // The power window's controls: its two choices of the second sample, the runs box,
    // "Calculate" and "Close".
    [[nodiscard]] std::string runPower(const std::vector<std::string>& words);
    // The fit's dialog: its fields (free, steps, chains, seed, lock=I,J,... and elock=I,... for the
    // profile's and the elevation curve's nodes from 1, bottom to top, bedrock=yes|no), then OK (the
    // fit runs at once) or Cancel.
    [[nodiscard]] std::string runFit(const std::vector<std::string>& words);
    // The catchment's dialog: dem=, area=whole|outline|outlet|outlet-lonlat, outline=, outlet=X,Y,
    // erosion=, fertility=, bedrock= (paths from the script's folder), then OK (the load runs at
    // once) or Cancel.
    [[nodiscard]] std::string runCatchment(const std::vector<std::string>& words);
    void ensureStarted();
    void dump(std::ostream& out, bool withSurfaces);

    std::string m_scriptFolder;
    // Where the running script's dumps go.
    std::ostream* m_out = nullptr;
    bool m_started = false;
    std::vector<std::string> m_ignored;
    std::size_t m_messagesDumped = 0;
    int m_beepsDumped = 0;
    std::size_t m_dialogsDumped = 0;
    std::size_t m_questionsDumped = 0;
};

}  // namespace kelvara
