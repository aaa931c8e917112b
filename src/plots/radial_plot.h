#pragma once

#include <optional>
#include <span>

#include "analysis/sample_peaks.h"
#include "data/central_age.h"
#include "plots/surface.h"

namespace kelvara {

// The radial plot's picture, named "radial", at the size of layout::radial.
[[nodiscard]] Surface makeRadialSurface();

// The radial plot of the measured grains (log transform, see radial_scale.h): each grain a light
// red ring at its precision and standardised estimate, the ±2 bar on the estimate axis, the
// central age as a red line from the origin, the age scale on an arc at the right, and, when
// given, the mean age of the synthetic working set as a light blue line; the central age, the
// dispersion and the synthetic mean as text above; fitted peaks, when given, as green lines to the
// arc with their ages. Without a central age the picture says so.
void drawRadialPlot(std::span<const TrackCounts> grains, const std::optional<CentralAge>& central,
                    const std::optional<double>& syntheticMean, double LambdaD, Surface& radial,
                    const SamplePeaks* peaks = nullptr);

}  // namespace kelvara
