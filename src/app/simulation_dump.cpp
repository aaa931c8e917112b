/*
 * Turns the track-count simulation's state into JSON: whether its panel is shown and, once a
 * sample has been simulated, each grain's Ns, Ni, squares and age, with null for a grain that has
 * no age.
 */
#include "app/simulation_dump.h"

namespace kelvara {

nlohmann::json trackCountJson(const MainForm& form)
{
    nlohmann::json sample = nullptr;
    if (const auto& simulated = form.tracks.sample()) {
        nlohmann::json grains = nlohmann::json::array();
        // Grains are indexed from 1 to Ngrain; slot 0 of the arrays is not written.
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
    return {{"shown", form.tracks.shown()}, {"sample", sample}};
}

}  // namespace kelvara
