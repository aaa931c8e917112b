#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis/profile_fit.h"

namespace kelvara {

// The draws a scenario keeps of a fit: enough for the bundle and the export, few enough to keep
// the file small. Each chain is thinned alike, so chains and steps still tell the draws apart.
inline constexpr std::size_t kKeptFitDraws = 400;

// A fit as a scenario keeps it: everything its report and the profile plot show, with its draws
// thinned to at most kKeptFitDraws.
[[nodiscard]] nlohmann::ordered_json profileFitJson(const ProfileFit& fit);

// The fit a scenario kept, for a profile of `nodes` nodes; the reason when a value is missing,
// of the wrong kind or size, or out of its range.
[[nodiscard]] std::variant<ProfileFit, std::string> profileFitFromJson(const nlohmann::ordered_json& json,
                                                                       std::size_t nodes);

// Why a kept fit cannot be shown: an age (of its axis, best profile, bands or draws) beyond the
// age limits of ±kMostAgeMa (a fit may widen the age axis, but not past them), σ outside
// 0..kMostFitDispersion, or a band whose low end, median and high end are out of order.
// Nothing when every value is in range.
[[nodiscard]] std::optional<std::string> keptFitRangeFault(const ProfileFit& fit);

}  // namespace kelvara
