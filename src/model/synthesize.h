#pragma once

#include "model/synthesis_model.h"

namespace kelvara {

// The age axis of the profile in Ma: the young limit at its left edge, the old one at its right.
// The window reads both from the captions of lblFTyoung and lblFTold.
struct AgeAxis {
    double young = 100;
    double old = 200;
};

// SYNTHETIZE: reads the elevation curve at the percentiles 1..100 and the profile at those
// elevations. Writes GrainElev(1..100) in percent of the maximum elevation and SyntAge(1..100) in
// Ma, and makes the working set the representative subset of min(Nsel, 100) grains: a drawn
// selection or an added error is replaced, as a new synthesis replaces the sample.
// Both curves are read through the segments between consecutive nodes in use of the active
// resolution; the first segment whose selector range holds the grain's selector is taken.
void SYNTHETIZE(SynthesisModel& model, const AgeAxis& ages);

}  // namespace kelvara
