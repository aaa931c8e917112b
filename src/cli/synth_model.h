#pragma once

#include "cli/synth_request.h"
#include "model/synthesis_model.h"

namespace kelvara::cli {

// The model a synth request describes, synthesized: the curves from the start model with the
// given nodes, the sample and its working set of `nsel` (as a measured grain count sets it), then
// the random selection and the random error when asked, each replacing the working set as the
// buttons of the window do.
[[nodiscard]] SynthesisModel synthesizeRequest(const SynthRequest& request);

}  // namespace kelvara::cli
