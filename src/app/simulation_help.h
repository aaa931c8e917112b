#pragma once

#include <string>

namespace kelvara {

// The text of Help ▸ "Simulation Models": the track-count simulation, step by step so that a
// reader can count one grain by hand, the power curve, the envelope of random runs and the fit of
// the profile to a sample.
[[nodiscard]] std::string simulationModelsText();

}  // namespace kelvara
