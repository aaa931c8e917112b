#pragma once

#include <nlohmann/json.hpp>

#include "app/main_form.h"

namespace kelvara {

// The dump keys of the track-count simulation: "shown" and the simulated sample ("sample":
// ngrain and grains [{ns, ni, squares, age}], null before the first simulation).
[[nodiscard]] nlohmann::json trackCountJson(const MainForm& form);

}  // namespace kelvara
