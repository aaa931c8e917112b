#include "app/simulation_dump.h"

namespace kelvara {

nlohmann::json trackCountJson(const MainForm& form)
{
    nlohmann::json sample = nullptr;
    if (const auto& simulated = form.tracks.sample) {
        nlohmann::json grains = nlohmann::json::array();
        for (int grain = 1; grain <= simulated->Ngrain; ++grain) {
            const auto index = static_cast<std::size_t>(grain);
            const auto& age = simulated->DATage[index];
            grains.push_back({{"ns", simulated->DATns[index]},
                              {"ni", simulated->DATni[index]},
                              {"squares", simulated->DATsq[index]},
                              {"age", age ? nlohmann::json(*age) : nlohmann::json(nullptr)}});
        }
        sample = {{"ngrain", simulated->Ngrain}, {"grains", grains}};
    }
    return {{"shown", form.tracks.shown}, {"sample", sample}};
}

nlohmann::json powerJson(const MainForm& form)
{
    const PowerForm& power = form.power;
    return {{"visible", power.visible},
            {"against", power.scenarioPath.empty() ? std::string("measured") : power.scenarioPath},
            {"runs", power.runsText},
            {"seed", power.seed},
            {"level", power.level},
            {"sizes", power.curve ? power.curve->sizes : std::vector<int>{}},
            {"power", power.curve ? power.curve->power : std::vector<double>{}},
            {"lblPowerAgainst", power.against},
            {"lblPowerOutcome", power.outcome}};
}

}  // namespace kelvara
