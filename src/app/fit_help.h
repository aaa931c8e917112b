#pragma once

#include <string>

namespace kelvara {

// The part of Help ▸ "Simulation Models" on fitting the profile to a measured sample: the
// likelihood of one grain step by step (with a worked example), the priors, the chains, R-hat,
// ESS and the predictive check.
[[nodiscard]] std::string profileFitText();

}  // namespace kelvara
