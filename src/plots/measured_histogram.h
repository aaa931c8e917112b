#pragma once

#include <span>

#include "model/synthesize.h"
#include "plots/histogram.h"
#include "plots/surface.h"

namespace kelvara {

// The measured ages counted into the bins of the histogram: the same intervals from the young
// limit, the same fold of bin BarBinN into the one below it, the same limits, and BarMaxCount as
// the largest count among the bins 1..250.
[[nodiscard]] Histogram countMeasuredBars(std::span<const double> ages, const AgeAxis& axis, double BarWidth);

// Draws the measured sample behind the synthetic bars that BARplot has left on pictDist: each
// bin a filled light red box in the place of its synthetic bar, its count scaled to the size of
// the working set (count × workingSetSize / number of measured ages, so that both histograms hold
// the same number of grains) on the count scale of the synthetic bars and clipped at the top
// edge; then the synthetic bars again over it. Nothing changes while the synthetic bars have no
// scale (no grain in bins 1..250) or no measured age is given.
void drawMeasuredBehindBars(const Histogram& bars, std::span<const double> measuredAges, int workingSetSize,
                            const AgeAxis& ages, double BarWidth, Surface& pictDist);

}  // namespace kelvara
