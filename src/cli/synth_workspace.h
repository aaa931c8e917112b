#pragma once

#include "app/workspace.h"
#include "cli/synth_request.h"

namespace kelvara::cli {

// The workspace a synth request describes, synthesized over the shipped hypsometry: the curves
// from the start model with the given nodes, the sample and its working set of `nsel` (as a
// measured grain count sets it), then the random selection and the random error when asked, each
// replacing the working set as the buttons of the window do.
[[nodiscard]] Workspace workspaceFor(const SynthRequest& request);

}  // namespace kelvara::cli
