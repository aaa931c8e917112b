#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "data/age_summary.h"
#include "data/measured_data.h"
#include "data/measured_statistics.h"
#include "platform/host.h"

namespace kelvara::cli {

// A loaded measured sample with its statistics and the notices its loading raised.
struct StatsReport {
    const MeasuredData& sample;
    const MeasuredStatistics& statistics;
    const std::vector<Message>& notices;
    // The central and pooled ages and the single-grain errors; without them the output has no
    // central_age, pooled_age and age_se.
    const AgeSummary* ages = nullptr;
};

// The JSON object of `kelvara-cli stats`; undefined values are null.
[[nodiscard]] nlohmann::ordered_json statsJson(const StatsReport& report);

// The per-grain table and the statistics as plain text for a report.
void printStatsTable(const StatsReport& report, std::ostream& out);

}  // namespace kelvara::cli
