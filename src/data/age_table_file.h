#pragma once

#include <string>

#include "data/sample_load.h"
#include "platform/result.h"

namespace kelvara {

// Reads a plain table of single-grain ages and their errors in Ma into a fresh sample of ages
// with errors (no track counts). Fields are separated by tabs, semicolons or commas, whichever the
// first row holds (in that order). With a header the columns go by name: the age ("age", "t",
// "age (Ma)"), its error as 1σ ("1s", "1σ", "se", "err", "error"), 2σ ("2s", "2σ") or percent
// ("err%", "1s%", "2s%"); any other column (grain number, label) is skipped. Without one the first
// two numeric columns are the age and its 1σ error. Blank lines and lines starting with "#" are
// passed over, lines may end in LF, CR LF or CR. Ages must be numbers above 0 and at most
// kMostAgeMa, errors numbers above 0, and every row must have as many fields as the first;
// anything else fails with the file and line.
[[nodiscard]] Result<SampleLoad> OpenAgeTableFile(const std::string& path);

}  // namespace kelvara
