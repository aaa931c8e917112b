#pragma once

#include "cli/synth_request.h"
#include "elevation/plot_export.h"
#include "model/synthesis_model.h"

namespace kelvara::cli {

// The plots of one synthesis as the window would draw them, over the shipped hypsometry.
[[nodiscard]] SynthesisPlots drawSynthPlots(const SynthesisModel& model, const SynthRequest& request);

}  // namespace kelvara::cli
