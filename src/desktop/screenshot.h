#pragma once

#include <string>

namespace kelvara {

// Renders the main window ("main"), the comparison window ("comparison") or the power window
// ("power"; the script must have opened the window it names) after the start-up and the events of a replay script (none when the script path
// is empty) into a PNG file, without message boxes or dialogs: a recording host stands in for the
// desktop. Returns "" on success, else what went wrong.
[[nodiscard]] std::string saveScreenshot(const std::string& pngPath, const std::string& scriptPath,
                                         const std::string& window = "main");

}  // namespace kelvara
