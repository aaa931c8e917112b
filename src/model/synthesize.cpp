/*
 * Fills SyntAge from the two curves and resets the working set. GrainElev must be set before the
 * profile is read at it, and SyntAge must be filled before the subset copies from it.
 */
#include "model/synthesize.h"

#include "model/curve_readings.h"
#include "model/layout.h"
#include "model/working_set.h"

namespace kelvara {

void SYNTHETIZE(SynthesisModel& model, const AgeAxis& ages)
{
    const double profWidth = layout::pictProf.width;
    model.GrainElev = grainElevations(model);
    const GrainReadings profile = profileReadings(model.sevenLayers, model.GrainElev);
    for (int i = 1; i <= kSyntheticGrains; ++i)
        model.SyntAge[i] = profile[i - 1].at(model.ProfNode[0]) / profWidth * (ages.old - ages.young) + ages.young;
    useRepresentativeSubset(model, model.Nsel);
    model.synthesized = true;
}

}  // namespace kelvara
