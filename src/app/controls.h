#pragma once

#include <map>
#include <optional>
#include <string>

#include "model/layout.h"
#include "plots/surface.h"

namespace kelvara {

enum class ControlKind { Button, CheckBox, TextBox, Frame };

// A button, check box, text box or frame of a window, by its program name.
struct Control {
    ControlKind kind = ControlKind::Button;
    std::string caption;
    Geometry geometry{};
    bool enabled = true;
    bool visible = true;
    bool checked = false;  // check boxes only
    std::string text;      // text boxes only
};

using ControlMap = std::map<std::string, Control>;
using LabelMap = std::map<std::string, Label>;

// The controls and labels of the main window at their design places, in their start state.
[[nodiscard]] ControlMap mainWindowControls();
[[nodiscard]] LabelMap mainWindowLabels();

// The design width of the main window in twips.
inline constexpr double kWindowWidth = 10860;

}  // namespace kelvara
