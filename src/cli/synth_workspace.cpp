#include "cli/synth_workspace.h"

#include "model/nodes.h"
#include "platform/paths.h"

namespace kelvara::cli {

Workspace workspaceFor(const SynthRequest& request)
{
    Workspace workspace;
    ElevationFile elevation;
    // Without the shipped hypsometry the elevation plot shows the curve alone.
    static_cast<void>(loadElevationFile(elevation, joinPath(programFolder(), "gurktal.csv"), layout::pictElev.width,
                                        layout::pictElev.height));
    workspace.replaceElevation(std::move(elevation), "");
    workspace.setAgeAxis(request.ages);
    workspace.settings.BarWidth = request.binWidth;

    SynthesisModel& model = workspace.model;
    setDefaultModel(model);
    model.sevenLayers = request.sevenLayers;
    if (request.elev)
        placeNodesInUse(model.ElevNode, *request.elev, request.sevenLayers, layout::pictElev.width);
    if (request.prof)
        placeNodesInUse(model.ProfNode, *request.prof, request.sevenLayers, layout::pictProf.width);
    workspace.synthesize();
    // --nsel stands for a measured grain count: only computed synthetic ages enter the set.
    workspace.followGrainCount(request.nsel);

    // A selection and an error together make one degraded draw, as "Calculate" with "Add error"
    // checked and one run of the envelope make it.
    workspace.generator = UniformGenerator(request.seed);
    workspace.degradeWorkingSet(Degradation{request.select, request.error});
    return workspace;
}

}  // namespace kelvara::cli
