#pragma once

#include <string_view>
#include <variant>

#include "model/synthesis_model.h"
#include "platform/host.h"

namespace kelvara {

// The smallest and largest working set a random selection may draw.
inline constexpr int kMinSelection = 4;

// Nsel wherever it follows the measured grain count: min(Ngrain, 100), at least 4, so that the
// working set holds only computed synthetic ages and the statistics stay defined; 100 (the whole
// synthetic sample) when no measured sample is loaded.
[[nodiscard]] int workingSetSizeFor(int ngrain, bool sampleLoaded);

// The size of a random selection from the text of txtNrandSel: a whole number from 4 to 200,
// blanks around it allowed. Anything else gives the message that refuses it.
[[nodiscard]] std::variant<int, Message> selectionSizeFromText(std::string_view txtNrandSel);

// The representative working set of nsel grains, after a synthesis, a load or when a check box of
// the random-selection band is cleared: evenly spaced percentiles of the synthetic sample,
// SelBase(i) = Int((i - 1/2) * 100 / nsel) + 1 and SelAge(i) = SyntAge(SelBase(i)), i = 1..nsel.
// Taking the first nsel ages instead would give the youngest grains only, as the ages follow
// the elevation percentiles. nsel = 100 is the whole sample in its order; nsel is held to 0..100.
void useRepresentativeSubset(SynthesisModel& model, int nsel);

}  // namespace kelvara
