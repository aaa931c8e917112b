#include "model/degradation.h"

#include "model/random_noise.h"

namespace kelvara {

void degrade(SynthesisModel& model, const Degradation& degradation, UniformGenerator& generator)
{
    // Selection runs first, so any error that follows applies to the newly drawn working set.
    if (degradation.select) {
        model.Nsel = *degradation.select;
        NOISE(model, generator);
    }
    if (degradation.error)
        addRandomError(model, *degradation.error, generator);
}

}  // namespace kelvara
