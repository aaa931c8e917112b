#pragma once

#include <nlohmann/json.hpp>

#include "app/main_form.h"
#include "plots/surface.h"

namespace kelvara {

// A display list as JSON: one object per operation, colours as "#rrggbb".
[[nodiscard]] nlohmann::json surfaceJson(const Surface& surface);

// The state of the main window a replay dump shows: captions, controls, menus, window height,
// the model and the Options dialog.
[[nodiscard]] nlohmann::json formJson(const MainForm& form);

}  // namespace kelvara
