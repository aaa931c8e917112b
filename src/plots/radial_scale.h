#pragma once

#include <optional>
#include <span>
#include <vector>

#include "data/central_age.h"

namespace kelvara {

// A grain on the radial plot of the log ratio z = ln((Ns + 0.5) / (Ni + 0.5)) with its standard
// error σ = √(1/(Ns + 0.5) + 1/(Ni + 0.5)); the half track keeps grains with a zero count finite
// (counts as stored, so a zero-track grain enters with Ns = 1e-7). Across: the precision 1/σ; up:
// the standardised estimate (z - z0)/σ. The line from the origin through a point has the slope
// z - z0, which is the grain's age on the age scale of the plot.
struct RadialPoint {
    double precision;
    double estimate;
};

// z0 of the central share η: ln(η / (1 - η)).
[[nodiscard]] double centralLogRatio(double eta);

[[nodiscard]] std::vector<RadialPoint> radialPoints(std::span<const TrackCounts> grains, double z0);

// The slope of an age t (Ma) on the plot centred on the central age t0: the ratio is proportional
// to e^(λt) - 1, so z - z0 = ln((e^(λt) - 1) / (e^(λt0) - 1)) with λ the decay constant per Ma.
// Absent for an age that is not above 0.
[[nodiscard]] std::optional<double> slopeOfAge(double age, double centralAge, double LambdaD);

// The age of a slope: ln(1 + (e^(λt0) - 1) e^slope) / λ.
[[nodiscard]] double ageOfSlope(double slope, double centralAge, double LambdaD);

}  // namespace kelvara
