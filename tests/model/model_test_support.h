#pragma once

#include <vector>

#include "model/layout.h"
#include "model/nodes.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"

namespace kelvara::testing_support {

// A started model whose nodes in use sit at the given percent of their plot widths (an empty list
// keeps the diagonal), synthesised with the default age axis 100..200 Ma.
inline SynthesisModel synthesized(
    const std::vector<double>& elevPercent, const std::vector<double>& profPercent, bool sevenLayers = true)
{
    SynthesisModel model;
    setDefaultModel(model);
    model.sevenLayers = sevenLayers;
    placeNodesInUse(model.ElevNode, elevPercent, sevenLayers, layout::pictElev.width);
    placeNodesInUse(model.ProfNode, profPercent, sevenLayers, layout::pictProf.width);
    SYNTHETIZE(model, AgeAxis{});
    return model;
}

}  // namespace kelvara::testing_support
