/*
 * Maps the mineral and glass names of a freshly read sample to the numeric codes that index the
 * zeta tables. Settings changes a load asks for are kept in SettingsChange and touch the settings
 * only when applyTo runs.
 */
#include "data/sample_load.h"

#include <array>
#include <string_view>
#include <utility>

namespace kelvara {

void SettingsChange::applyTo(Settings& settings) const
{
    // Only fields that are present are written, so an empty change leaves the settings as they
    // were.
    if (OtherGlassName)
        settings.OtherGlassName = *OtherGlassName;
    if (GlassU4)
        settings.GlassU[kOtherGlass] = *GlassU4;
}

int mineralCodeOf(const Value& mineral)
{
    constexpr std::array<std::pair<std::string_view, int>, 3> codes{{{"Apatite", 1}, {"Zircon", 2}, {"Sphene", 3}}};
    for (const auto& [name, code] : codes)
        if (mineral.isText() && mineral.toText() == name)
            return code;
    return kOtherMineral;
}

int glassCodeOf(const Value& glass)
{
    constexpr std::array<std::pair<std::string_view, int>, 6> codes{{{"CN_1", 1}, {"CN_2", 2}, {"CN_5", 3},
        {"NBS_962", 5}, {"NBS_963", 6}, {"Activation", kActivationGlass}}};
    for (const auto& [name, code] : codes)
        if (glass.isText() && glass.toText() == name)
            return code;
    return kOtherGlass;
}

void deriveSampleCodes(SampleLoad& load)
{
    MeasuredData& sample = load.sample;
    sample.MineralCode = mineralCodeOf(sample.DATmineral);
    sample.GlassCode = glassCodeOf(sample.DATglass);
    // A glass that is not one of the named ones makes its name the name of glass 4 once the change
    // is applied.
    if (sample.GlassCode == kOtherGlass)
        load.settingsChange.OtherGlassName = sample.DATglass;
}

}  // namespace kelvara
