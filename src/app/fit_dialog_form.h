#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/host.h"

namespace kelvara {

// What the dialog of Analysis ▸ "Fit Profile to Data File" shows and edits.
struct FitDialogFields {
    // "profile", "elevation" or "both": which curve the fit may change.
    std::string free = "profile";
    // Per node of the profile in use, bottom to top: true keeps its age.
    std::vector<bool> locked;
    std::string steps = "5000";
    std::string chains = "4";
    std::string seed;
};

// The settings OK hands on when every field passed its check.
struct FitSettings {
    std::vector<bool> locked;
    int steps = 0;
    int chains = 0;
    std::uint64_t seed = 0;
};

// The fit's dialog without a toolkit. Opening keeps the lengths and seed typed last and unlocks
// every node when the number of nodes changed; OK checks the fields and closes on success.
class FitDialogForm {
public:
    void activate(std::size_t nodes);
    // The settings, or the message that refuses a field (the dialog then stays open).
    [[nodiscard]] std::variant<FitSettings, Message> pressOk();
    void pressCancel() { m_visible = false; }
    [[nodiscard]] bool visible() const { return m_visible; }

    FitDialogFields fields;

private:
    bool m_visible = false;
};

}  // namespace kelvara
