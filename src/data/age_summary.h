#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/age_errors.h"
#include "data/central_age.h"
#include "data/measured_data.h"
#include "data/settings.h"

namespace kelvara {

// What analysts read off a measured sample besides the moments: the central age with its
// dispersion, the pooled age, and the 1σ error of every single-grain age.
struct AgeSummary {
    // Absent for an empty or composite sample (no statistics), without an induced track or
    // without a calibration.
    std::optional<CentralAge> central;
    std::optional<PooledAge> pooled;
    // The error of DATage per grain, absent where DATage is.
    GrainArray<std::optional<double>> ageSE;
};

// The summary of a sample whose ages CALCnumbersDAT has computed. A composite sample keeps its
// imported ages, so it gets their errors but no central or pooled age; an age table keeps its
// ages and errors and gets the central age of its log ages, no pooled age.
[[nodiscard]] AgeSummary summarizeAges(const MeasuredData& sample, const Settings& settings,
                                       const AgeConstants& constants);

// The single-grain ages of the grains that have one, in grain order.
[[nodiscard]] std::vector<double> measuredAges(const MeasuredData& sample);

// Captions for the "Central age:" / "Pooled age:" block, "" where the value is absent: ages as
// "61.23 ± 4.5" (Ma, "0.0#", counts only), followed by " (± 5.1 with ζ, ρD)" where the error with
// the calibration's is known, the dispersion in percent as "23.4 ± 3.1 %" (only its value when
// it has no error).
struct AgeSummaryCaptions {
    std::string centralAge;
    std::string dispersion;
    std::string pooledAge;

    bool operator==(const AgeSummaryCaptions&) const = default;
};

// The symbols of the captions: the window's, or plain ASCII for text reports.
struct CaptionSymbols {
    std::string plusMinus = "±";
    // Names the calibration in "(± 5.1 with ζ, ρD)".
    std::string calibration = "ζ, ρD";
};

[[nodiscard]] AgeSummaryCaptions ageSummaryCaptions(const AgeSummary& summary, const CaptionSymbols& symbols = {});

}  // namespace kelvara
