#pragma once

#include <optional>

#include "data/central_age.h"
#include "data/grain_age_errors.h"

namespace kelvara {

// The central age of single-grain ages with 1σ errors (no counts), by Galbraith's random-effects
// model on log ages: z = ln t with standard error s = σt / t, z ~ N(μ, s² + σ²). The maximum
// likelihood iteration starts from σ = 0.6 and repeats, with w = 1 / (s² + σ²),
//     μ ← Σwz / Σw,   σ ← σ √(Σw²(z − μ)² / Σw),
// σ = 0 when the ages spread no more than their errors. The age is e^μ with error e^μ / √Σw;
// se(σ) = 1 / (σ √(2 Σw²)). η stays 0 and there is no profile interval: both need counts.
// Absent where logAgesOf refuses the ages (none, or one or an error not a number above 0).
[[nodiscard]] std::optional<CentralAge> centralAgeOfAges(const AgesWithErrors& ages);

}  // namespace kelvara
