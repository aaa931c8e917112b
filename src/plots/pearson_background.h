#pragma once

#include "plots/pearson_plot.h"
#include "plots/surface.h"

namespace kelvara {

// The beta1/beta2 diagram behind the points of the Pearson plot, placed by the mapping: frame and
// grid for beta1 0..4 and beta2 1..10 (beta2 growing downwards) with the impossible region above
// beta2 = beta1 + 1 left empty, axis numbers and titles, the gamma line, the lognormal curve, the
// boundary of the J-shaped beta distributions, labels, and the circles of the uniform, Gaussian
// and exponential distributions with their legend.
void drawPearsonBackground(Surface& pictRethati, const RethatiMapping& mapping);

// beta1 and beta2 of a distribution family member, for the curves of the diagram.
struct MomentRatios {
    double beta1;
    double beta2;
};

// The lognormal distribution whose log has variance sigma2.
[[nodiscard]] MomentRatios lognormalRatios(double sigma2);
// The beta distribution with shape parameters a and b.
[[nodiscard]] MomentRatios betaRatios(double a, double b);

}  // namespace kelvara
