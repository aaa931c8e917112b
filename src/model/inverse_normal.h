#pragma once

#include <optional>

namespace kelvara {

// InvNorm: the standard normal quantile of p by Acklam's rational approximation, without a
// refinement step (relative error below 1.15e-9). Nothing for p outside the open interval (0, 1).
[[nodiscard]] std::optional<double> InvNorm(double p);

}  // namespace kelvara
