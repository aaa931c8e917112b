#pragma once

#include <optional>
#include <span>

#include "data/central_age.h"

namespace kelvara {

// The 95 % share of χ² with one degree of freedom: the profile deviance's cut.
inline constexpr double kChiSquare95 = 3.841458820694124;

// The profile-likelihood 95 % interval of the dispersion: the σ whose profile deviance lies within
// kChiSquare95 of the best, under the normal random-effects model of the grains' shares,
// y ~ N(η, (η(1 - η) + σ² η² (1 - η)² (m - 1)) / m) with η maximised out for each σ. The lower end
// is 0 when σ = 0 lies inside. Unlike a symmetric error it stays meaningful for a sample whose
// counts spread no more than Poisson statistics. Absent without grains or an induced track, or
// when the likelihood does not rise again within a dispersion of 6400 % (grains of one track).
[[nodiscard]] std::optional<DispersionInterval> dispersionInterval(std::span<const TrackCounts> grains);

}  // namespace kelvara
