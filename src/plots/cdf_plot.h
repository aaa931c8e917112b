#pragma once

#include <optional>
#include <span>
#include <string>

#include "analysis/two_sample_tests.h"
#include "plots/surface.h"

namespace kelvara {

// The cumulative-distribution picture, named "cdf", at the size of layout::cdf.
[[nodiscard]] Surface makeCdfSurface();

// The empirical distribution functions of the working set (light blue) and of the measured ages
// (light red) as steps over a common age axis, with the Kolmogorov–Smirnov D and the Kuiper V and
// their p-values as text when the tests are given. An empty sample draws no steps.
void drawCdfPlot(std::span<const double> workingSet, std::span<const double> measured,
                 const std::optional<TwoSampleTests>& tests, Surface& cdf);

// The texts of the two tests as the picture shows them, e.g. "Kolmogorov–Smirnov D = 0.210,
// p = 0.032 (exact)" and "Kuiper V = 0.290, p = 0.047"; p below 0.001 shows as "p < 0.001".
[[nodiscard]] std::string kolmogorovSmirnovText(const KolmogorovSmirnovTest& test);
[[nodiscard]] std::string kuiperText(const KuiperTest& test);

}  // namespace kelvara
