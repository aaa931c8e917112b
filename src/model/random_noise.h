#pragma once

#include <string_view>

#include "model/synthesis_model.h"
#include "platform/random.h"

namespace kelvara {

// NOISE: random selection with replacement. SelAge(i), i = 1..Nsel, becomes SyntAge(k) with
// k = Int(u * 100 + 1), a whole number from 1 to 100, so every draw is one of the synthetic ages;
// the drawn grains become the working set's base SelBase.
void NOISE(SynthesisModel& model, UniformGenerator& generator);

// The factor of one grain's random error, E * z / 100 + 1, with z = InvNorm(u) for a uniform u in
// (0, 1) (a draw of exactly 0 is drawn again), which is stored in RndU, and E = Val(txtExtrPois).
[[nodiscard]] double randomErrorFactor(std::string_view txtExtrPois, UniformGenerator& generator, double& RndU);

// The random error of "Calc. one distribution": SelAge(i) = SyntAge(SelBase(i)) * (E * z / 100 + 1),
// i = 1..Nsel, with z = InvNorm(u) standard normal and E the extra-Poissonian error in percent,
// Val of the text, read anew for each grain. It starts again from the working set's noise-free
// base each time: the same grains, drawn or representative, get new errors.
void addRandomError(SynthesisModel& model, std::string_view txtExtrPois, UniformGenerator& generator);

}  // namespace kelvara
