#pragma once

#include <algorithm>
#include <array>

#include "model/layout.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "plots/surface.h"

namespace kelvara {

// Bins of the histogram: BarCount(1..1000) are counted, entry 0 is not used.
inline constexpr int kMaxBars = 1000;
// The tallest bin is looked for among the bins 1..250 only.
inline constexpr int kTallestBinSearch = 250;

// The tallest bar of the histogram reaches this share of the plot height.
inline constexpr double kTallestBarShare = 0.9;

// The histogram's own tables, kept by the main window between calls.
struct Histogram {
    std::array<int, kMaxBars + 1> BarCount{};
    // Number of bins of the last call, 1..1000; the first BarBinN - 1 are drawn.
    int BarBinN = 0;
    // Largest count among the bins 1..250.
    int BarMaxCount = 0;
    // The tallest measured bar shown behind the bars, in whole grains of the working set (rounded
    // up); 0 while no measured sample is shown.
    int MeasuredMaxCount = 0;

    // The count at the top of the count scale (kTallestBarShare of the height): the taller of the
    // synthetic and the measured bars, so that neither is cut off.
    [[nodiscard]] int scaleCount() const { return std::max(BarMaxCount, MeasuredMaxCount); }
};

// The counting of BARplot: bins of BarWidth Ma from the young limit over BarBinN + 1 intervals,
// each holding its lower edge; the count of bin BarBinN is folded into the bin below it. A grain
// below young, past the last interval or past the 1000th bin is not counted.
void countBars(Histogram& histogram, const SynthesisModel& model, const AgeAxis& ages, double BarWidth);

// The drawing of BARplot: the count scale up to scaleCount() on pictVertBar (placed at
// pictVertBarPlace on the window) with the single moving label lblBARside, and the bars as box
// outlines on pictDist. Both surfaces count upwards from their bottom edge. Without a grain in the
// bins 1..250 the plot stays empty and the scale shows "0"; a bar taller than the scale is
// clipped at the top edge.
void drawBars(const Histogram& histogram, Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace,
              Label& lblBARside);

// The height of a count on pictDist at the count scale of the drawn bars (scaleCount() at
// kTallestBarShare of the height), clipped at the top edge; 0 while the bars have no scale.
[[nodiscard]] double countHeight(const Histogram& bars, double count, const Surface& pictDist);

// BARplot without the steps of the chain that follow it: counting, then drawing.
void BARplot(Histogram& histogram, const SynthesisModel& model, const AgeAxis& ages, double BarWidth,
             Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace, Label& lblBARside);

}  // namespace kelvara
