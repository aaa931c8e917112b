#pragma once

#include <nlohmann/json.hpp>

#include "model/envelope.h"

namespace kelvara {

// An envelope as `kelvara-cli envelope` prints it and a replay dump shows it: runs, the band of
// every drawn bar, the bands of mean, skewness and kurtosis (null where undefined) and the
// Pearson cloud as [beta1, beta2] pairs.
[[nodiscard]] nlohmann::ordered_json envelopeJson(const Envelope& envelope);

}  // namespace kelvara
