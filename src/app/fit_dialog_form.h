#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "analysis/profile_parameters.h"
#include "analysis/sample_peaks.h"
#include "platform/host.h"

namespace kelvara {

// What the dialog of Analysis ▸ "Fit Profile to Data File" shows and edits.
struct FitDialogFields {
    // "profile", "elevation" or "both": which curve the fit may change (the elevation curve only
    // with bedrock ages).
    std::string free = "profile";
    // Per node of the profile in use, bottom to top: true keeps its age.
    std::vector<bool> locked;
    // The same for the elevation curve's nodes, which only a fit with bedrock ages moves.
    std::vector<bool> elevationLocked;
    // Whether the loaded catchment's bedrock ages join the sample in the fit.
    bool bedrock = true;
    std::string steps = "5000";
    std::string chains = "4";
    std::string seed;
};

// The settings OK hands on when every field passed its check.
struct FitSettings {
    FitCurves free = FitCurves::Profile;
    std::vector<bool> locked;
    std::vector<bool> elevationLocked;
    bool bedrock = false;
    int steps = 0;
    int chains = 0;
    std::uint64_t seed = 0;
};

// The fit's dialog without a toolkit. Opening keeps the lengths and seed typed last and unlocks
// every node when the number of nodes changed; OK checks the fields and closes on success.
class FitDialogForm {
public:
    // Opens for curves of `nodes` nodes in use and the loaded catchment's bedrock samples (0 when
    // there are none, and then only the profile can be fitted).
    void activate(std::size_t nodes, std::size_t bedrockSamples);
    // The settings for a fit to `data`, or the message that refuses a field or a run longer than
    // the limits allow on its grains (the dialog then stays open).
    [[nodiscard]] std::variant<FitSettings, Message> pressOk(const PeakData& data);
    void pressCancel() { m_visible = false; }
    [[nodiscard]] bool visible() const { return m_visible; }
    [[nodiscard]] std::size_t bedrockSamples() const { return m_bedrockSamples; }

    FitDialogFields fields;

private:
    bool m_visible = false;
    std::size_t m_bedrockSamples = 0;
};

}  // namespace kelvara
