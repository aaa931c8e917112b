#pragma once

#include <span>
#include <vector>

#include "model/envelope.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "plots/surface.h"

namespace kelvara {

// What a fit of the profile adds to the profile plot, ages in Ma over the nodes in use, bottom to
// top: the 5–95 % posterior band of each node's age and a bundle of profiles drawn from the
// posterior.
struct ProfilePosterior {
    // The age axis the plot shows.
    AgeAxis axis;
    std::vector<Band> nodeBands;
    std::vector<std::vector<double>> curves;
};

// Draws the bundle as thin light lines and each node's band as a bar across its level with end
// marks; what lies off the plot is clipped by the picture.
void drawProfilePosterior(Surface& pictProf, const NodeArray& profNode, bool sevenLayers,
                          const ProfilePosterior& posterior);

}  // namespace kelvara
