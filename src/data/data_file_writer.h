#pragma once

#include <string>

#include "data/measured_data.h"
#include "platform/result.h"

namespace kelvara {

// The sample as a CL data file in the version-3.3 layout, records of 12 fields, one per line:
//   1        Ngrain, an empty field, "3.3 CL version", 9 empty fields
//   2        DAThdr1, DAThdr2, DAThdr3, DAThdr4, DATirr, DAThdr6, DAThdr7, DAThdr8, 4 empty fields
//   3        DATzeta, DATzetaSD, DATsqArea, DATrhoD, DATglass, DATmineral, 6 empty fields
//   4        the column titles "Ns", "Ni", "Squares", 9 empty fields
//   4 + i    Ns (0 for a zero-track grain), Ni, squares, DATcol columns 4 to 12 of grain i
// Texts are quoted, whole numbers stay whole and other numbers are written in their shortest exact
// form, so that OpenDATAfile reads back the same values of the same kinds. Refused: a grain count
// outside 1..300, a number that is not finite, a text holding a double quote or a line end.
// Errors carry no file name; writeDATAfile adds it.
[[nodiscard]] Result<std::string> dataFileText(const MeasuredData& sample);

// Writes dataFileText(sample) to path with writeTextFile (platform/text_output.h): an earlier
// file is replaced only once the new one is complete, and what is not a regular file is refused.
[[nodiscard]] Result<bool> writeDATAfile(const std::string& path, const MeasuredData& sample);

}  // namespace kelvara
