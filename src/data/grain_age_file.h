#pragma once

#include <string>

#include "data/sample_load.h"
#include "platform/result.h"

namespace kelvara {

// Reads a grain-age file (per grain the counts and the densities and age already computed), in
// the version-3.3 layout or the older one, into a fresh sample. A sample typed "Composite" is a
// composite sample: it keeps its imported densities and ages and the glass code the caller had
// (previousGlassCode); any other is a single sample whose glass comes from the file and whose
// zeta, RhoD and square area must be above 0. A failure returns the error (its message:
// loadErrorMessage(path, kProgramTitle)).
[[nodiscard]] Result<SampleLoad> OpenGrainAgeFile(const std::string& path, int previousGlassCode);

}  // namespace kelvara
