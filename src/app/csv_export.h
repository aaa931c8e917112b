#pragma once

#include <string>

#include "analysis/sample_peaks.h"
#include "data/age_summary.h"
#include "data/measured_data.h"
#include "model/synthesis_model.h"

namespace kelvara {

// The save dialog's choices for these tables.
inline constexpr const char* kCsvFileFilter = "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv";

// Tables for a spreadsheet: comma-separated, a header line, one row per grain, lines ended by
// CR LF, numbers as plain decimal text with "." (the shortest form that reads back to the same
// number), an empty field where a value is not defined. writeTextFile (platform/text_output.h)
// saves them.

// grain, GrainElev (percent of the maximum elevation), SyntAge (Ma) for grains 1..100; the ages
// are 0 before the first synthesis.
[[nodiscard]] std::string syntheticSampleCsv(const SynthesisModel& model);

// grain, SelAge (Ma) for the working set SelAge(1..Nsel).
[[nodiscard]] std::string workingSetCsv(const SynthesisModel& model);

// grain, Ns, Ni, squares, RhoS, RhoI (10^5 tracks per cm²), age, age_se (Ma) for grains
// 1..Ngrain. A zero-track grain shows its count, 0.
[[nodiscard]] std::string measuredGrainsCsv(const MeasuredData& sample, const AgeSummary& ages);

// peak, age, age_se, age_se_with_calibration (Ma; the last empty where the zeta's and RhoD's
// errors are unknown), proportion, proportion_se (fractions), and for the minimum age sigma
// (log-ratio spread) and mu (Ma, 4 parameters): one row a peak, youngest first.
[[nodiscard]] std::string peaksCsv(const SamplePeaks& peaks);

}  // namespace kelvara
