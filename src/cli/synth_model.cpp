#include "cli/synth_model.h"

#include "model/nodes.h"
#include "model/random_noise.h"
#include "model/working_set.h"
#include "platform/random.h"

namespace kelvara::cli {

SynthesisModel synthesizeRequest(const SynthRequest& request)
{
    SynthesisModel model;
    setDefaultModel(model);
    model.sevenLayers = request.sevenLayers;
    if (request.elev)
        placeNodesInUse(model.ElevNode, *request.elev, request.sevenLayers, layout::pictElev.width);
    if (request.prof)
        placeNodesInUse(model.ProfNode, *request.prof, request.sevenLayers, layout::pictProf.width);
    SYNTHETIZE(model, request.ages);
    // --nsel stands for a measured grain count: only computed synthetic ages enter the set.
    model.Nsel = workingSetSizeFor(request.nsel, true);

    // Each operation replaces the working set, as the buttons of the window do.
    UniformGenerator generator(request.seed);
    if (request.select) {
        model.Nsel = *request.select;
        NOISE(model, generator);
    }
    if (request.error)
        addRandomError(model, *request.error, generator);
    return model;
}

}  // namespace kelvara::cli
