#pragma once

#include <string>

#include "data/sample_load.h"
#include "data/settings.h"
#include "platform/result.h"

namespace kelvara {

// OpenDATAfile: reads a CL data file in the version-3.3 layout (first record: grain count, an
// empty field, "3.3 CL version") or the older one into a fresh sample, derives the mineral and
// glass codes, takes the zeta of the settings' table where it has one (else the zeta notice) and
// looks the irradiation up in the settings (else the irradiation notice). RhoD (but for an
// activation sample), the square area, the zeta the ages are computed with when it is the file's
// and every grain's squares must be above 0, and one grain at least must have induced tracks. A
// failure returns the error (its message: loadErrorMessage(path, kCordleafTitle)) and the caller
// keeps its sample.
[[nodiscard]] Result<SampleLoad> OpenDATAfile(const std::string& path, const Settings& settings);

}  // namespace kelvara
