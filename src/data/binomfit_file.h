#pragma once

#include <string>

#include "data/sample_load.h"
#include "platform/result.h"

namespace kelvara {

// Reads a Binomfit data file: a title line, comment lines starting with ";", a record of RhoD
// (tracks per cm²), its relative deviation and a glass uranium value, a record of zeta, its
// deviation and the square area (cm²), then grain records (Ns, Ni, squares) to the end. The
// sample always reads as a zircon on the glass "Unknown". RhoD (taken without its sign) must not be
// 0, the zeta and the area must be above 0, and one grain at least must have induced tracks. A failure returns the error (its message: loadErrorMessage(path,
// kProgramTitle)).
[[nodiscard]] Result<SampleLoad> OpenBinomfitFile(const std::string& path);

}  // namespace kelvara
