#pragma once

#include <string>

namespace kelvara {

// The help window: one text that each help command replaces.
struct HelpWindow {
    bool visible = false;
    std::string text;
};

}  // namespace kelvara
