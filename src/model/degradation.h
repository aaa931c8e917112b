#pragma once

#include <optional>
#include <string>

#include "model/synthesis_model.h"
#include "platform/random.h"

namespace kelvara {

// One random degradation of the synthetic sample, as the random-selection band makes it.
struct Degradation {
    // Random selection (NOISE) of this many crystals, 4..200.
    std::optional<int> select;
    // Extra-Poissonian error in percent, as the text of txtExtrPois.
    std::optional<std::string> error;
};

// Replaces the working set by one degraded draw:
// - selection only: Nsel = select, then NOISE;
// - error only: the random error of "Calc. one distribution" on the working set's base;
// - both: the selection first, then every selected age times its own error factor, so that a
//   crystal drawn twice gets two independent errors;
// - neither: the working set stays as it is.
void degrade(SynthesisModel& model, const Degradation& degradation, UniformGenerator& generator);

}  // namespace kelvara
