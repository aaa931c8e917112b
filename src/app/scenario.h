#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "app/main_form.h"
#include "app/scenario_fields.h"
#include "platform/result.h"

namespace kelvara {

// The file dialogs' filter list for scenario files.
inline constexpr const char* kScenarioFilter = "All Files (*.*)|*.*|Scenario Files (*.json)|*.json";

[[nodiscard]] Scenario scenarioOf(const MainForm& form);

// The scenario as a small JSON document (one key per line), and back. Reading checks every value
// (numbers finite and on their pictures, the age range and bin width as the Options dialog keeps
// them, switches 0 or 1, a known sample kind, paths without NUL) and says what is wrong, with the
// line of a syntax error; keys it does not know are passed over. It never throws.
[[nodiscard]] std::string scenarioText(const Scenario& scenario);
[[nodiscard]] Result<Scenario> parseScenario(const std::string& text, const std::string& path);

// Saves the window's scenario. On failure the message "Error occurred while trying to save file:
// <path> , please retry or check the file." (title "Kelvara") is shown and the reason returned.
std::optional<LoadError> saveScenario(const MainForm& form, const std::string& path);

// The message of a scenario file that cannot be used: the load-error message (title "Kelvara")
// with the reason on a line of its own.
[[nodiscard]] Message scenarioLoadMessage(const std::string& path, const LoadError& error);

// Reopens a scenario: reads and checks the file, reads the elevation and data files it names
// (relative paths from the scenario's folder), and only when all of that succeeded puts the
// curves, clicks, resolution, captions, bin width, switches and boxes in place, loads the files
// as the File menu does and redraws without applying the clicks, so that the synthesis is the
// saved one bit for bit and the next redraw does what it would have done then. A file that is no
// longer there (moved, say) is passed over: the scenario opens without it, the hypsometry or
// sample stays as it was, and that file's load-error message says it is missing. On any other
// failure the window is left exactly as it was: the load-error message of the file at fault is
// shown (the scenario itself: scenarioLoadMessage) and the reason returned.
std::optional<LoadError> openScenario(MainForm& form, const std::string& path);

}  // namespace kelvara
