#include "cli/synth_model.h"

#include "model/nodes.h"
#include "model/degradation.h"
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
    useRepresentativeSubset(model, workingSetSizeFor(request.nsel, true));

    // A selection and an error together make one degraded draw, as "Calculate" with "Add error"
    // checked and one run of the envelope make it.
    UniformGenerator generator(request.seed);
    degrade(model, Degradation{request.select, request.error}, generator);
    return model;
}

}  // namespace kelvara::cli
