#pragma once

#include <optional>
#include <span>

namespace kelvara {

// The Gaussian kernel bandwidth chosen by the diffusion method of Botev, Grotowski and Kroese (2010),
// in its binned form: the values are binned on 1024 points over their range widened by half of it on
// each side, the norms of the density's derivatives come from the cosine transform of the bins, and
// the bandwidth is √t* × (the widened range) for the root t* of the plug-in fixed-point equation.
// Nothing when the equation has no root (e.g. too few distinct values) or fewer than two values differ.
[[nodiscard]] std::optional<double> diffusionBandwidth(std::span<const double> values);

}  // namespace kelvara
