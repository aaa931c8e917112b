#pragma once

#include <span>

#include "model/layout.h"
#include "model/synthesize.h"
#include "plots/histogram.h"
#include "plots/surface.h"

namespace kelvara {

// The measured ages counted into the bins of the histogram: the same intervals from the young
// limit, the same fold of bin BarBinN into the one below it, the same limits, and BarMaxCount as
// the largest count among the bins 1..250.
[[nodiscard]] Histogram countMeasuredBars(std::span<const double> ages, const AgeAxis& axis, double BarWidth);

// The measured sample as the histogram shows it: its ages, and the size of the working set its
// counts are scaled to (count × workingSetSize / number of ages, so that both histograms hold the
// same number of grains).
struct MeasuredBars {
    std::span<const double> ages;
    int workingSetSize = 0;
};

// Draws the bars that countBars left in `bars` (for this age axis and bin width) with the measured
// sample behind them: each measured bin a filled light red box in the place of its synthetic
// bar, under the synthetic outlines. The count scale then reaches the taller of the two
// (MeasuredMaxCount keeps the measured part, for the envelope drawn on the same scale later).
// Without measured ages, or while the synthetic bars have no scale (no grain in bins 1..250),
// this is drawBars alone on the synthetic scale.
void drawBarsWithMeasured(Histogram& bars, const MeasuredBars& measured, const AgeAxis& ages, double BarWidth,
                          Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace, Label& lblBARside);

}  // namespace kelvara
