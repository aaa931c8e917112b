#pragma once

#include "plots/pearson_plot.h"
#include "plots/surface.h"

namespace kelvara {

// The beta1/beta2 diagram behind the points of the Pearson plot, placed by the mapping: frame and
// grid for beta1 0..4 and beta2 1..10 (beta2 growing downwards) with the impossible region above
// beta2 = beta1 + 1 left empty, axis numbers and titles, the gamma line, the lognormal curve,
// labels, and the circles of the uniform, Gaussian and exponential distributions with their
// legend.
void drawPearsonBackground(Surface& pictRethati, const RethatiMapping& mapping);

// beta1 and beta2 of a member of a distribution family.
struct MomentRatios {
    double beta1;
    double beta2;
};

// The lognormal distribution whose log has variance sigma2.
[[nodiscard]] MomentRatios lognormalRatios(double sigma2);

}  // namespace kelvara
