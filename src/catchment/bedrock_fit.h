#pragma once

#include <span>
#include <string>
#include <vector>

#include "catchment/bedrock_samples.h"
#include "model/synthesize.h"

namespace kelvara {

// The profile bedrock ages give: an age at each node elevation, on an axis that holds them.
struct BedrockFit {
    // The age axis, widened (with a notice) where the samples' or nodes' ages fall outside it.
    AgeAxis axis;
    std::vector<double> nodeAges;
    // The node ages in percent of the axis (of the profile plot's width), bottom to top.
    std::vector<double> prof;
    std::vector<std::string> notices;
};

// Weight of the curvature penalty against the samples' total weight: small, so that the samples
// decide where they are and the nodes beyond them continue the profile in a straight line.
inline constexpr double kCurvaturePenalty = 1e-5;

// Fits node ages (at the given elevations, bottom to top) to the samples by weighted least squares
// (weights 1 / age_se²) on the profile read between the nodes (and beyond the end nodes along the
// end segments), with ages never falling with elevation nor below 0, and a small penalty on the
// change of slope from segment to segment. Nodes at one elevation get one age. The inequality-
// constrained problem is solved exactly: every choice of which rises are 0 is solved as an
// unconstrained problem, and the best that keeps its rises above 0 wins.
[[nodiscard]] BedrockFit fitBedrockProfile(std::span<const BedrockSample> samples, std::span<const double> nodeElevations,
                                           const AgeAxis& axis);

}  // namespace kelvara
