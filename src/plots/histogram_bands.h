#pragma once

#include "model/envelope.h"
#include "model/synthesize.h"

namespace kelvara {

// The envelope's view of the histogram: as many counts as BARplot draws bars for this age axis
// and bin width (BarBinN - 1), counted exactly as BARplot counts them.
[[nodiscard]] int drawnBarCount(const AgeAxis& ages, double BarWidth);
[[nodiscard]] BarCounter histogramBarCounter(const AgeAxis& ages, double BarWidth);

// The envelope of the degradation of a noise-free model over the bars of this age axis and bin
// width.
[[nodiscard]] EnvelopeRequest histogramEnvelopeRequest(SynthesisModel model, Degradation degradation, int runs,
                                                       std::uint64_t seed, const AgeAxis& ages, double BarWidth);

}  // namespace kelvara
