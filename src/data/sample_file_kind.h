#pragma once

#include <string>

#include "data/sample_load.h"
#include "platform/host.h"
#include "platform/result.h"

namespace kelvara {

// The readers a measured sample can come from, by the short names the command line and the
// scenario files use: "cl" a CL data file, "gra" a grain-age file, "ftz" a Binomfit file, "ages"
// a plain age table.
[[nodiscard]] bool isSampleKind(const std::string& kind);

// The kind of a sample file from its extension (case ignored): .gra, .ftz, .csv and .txt "ages",
// anything else "cl".
[[nodiscard]] std::string sampleKindOf(const std::string& path);

// Reads a sample with the reader of its kind, as the File menu and its Import submenu do: a CL
// data file with the settings' zetas and irradiations, a grain-age file knowing the glass code
// of the sample loaded before it. Any other kind reads as a CL data file.
[[nodiscard]] Result<SampleLoad> readSampleFile(const std::string& kind, const std::string& path,
                                                const Settings& settings, int previousGlassCode);

// The message a failed read of that kind shows: titled "CORDLEAF" for a CL data file, with the
// program's title for the imports.
[[nodiscard]] Message sampleLoadMessage(const std::string& kind, const std::string& path);

}  // namespace kelvara
