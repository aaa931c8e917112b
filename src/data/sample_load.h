#pragma once

#include <optional>
#include <vector>

#include "data/measured_data.h"
#include "data/settings.h"
#include "platform/host.h"

namespace kelvara {

// Settings values a successful load changes: the name of the other glass, and (Binomfit files)
// the uranium content of glass 4.
struct SettingsChange {
    std::optional<Value> OtherGlassName;
    std::optional<Value> GlassU4;

    void applyTo(Settings& settings) const;
};

// What a successful load gives the caller: the new sample, the notices to show in order, and
// the settings change to apply. Nsel follows from sample.Ngrain.
struct SampleLoad {
    MeasuredData sample;
    std::vector<Message> notices;
    SettingsChange settingsChange;
};

// Mineral code of a mineral name: "Apatite" 1, "Zircon" 2, "Sphene" 3, anything else 4.
// Names compare exactly, case included.
[[nodiscard]] int mineralCodeOf(const Value& mineral);

// Glass code of a glass name: "CN_1" 1, "CN_2" 2, "CN_5" 3, "NBS_962" 5, "NBS_963" 6,
// "Activation" 7, anything else 4 (the other glass).
[[nodiscard]] int glassCodeOf(const Value& glass);

// Sets MineralCode and GlassCode from the sample's names; a glass with code 4 becomes the
// other glass of the settings.
void deriveSampleCodes(SampleLoad& load);

}  // namespace kelvara
