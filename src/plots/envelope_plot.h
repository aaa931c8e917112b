#pragma once

#include <span>

#include "model/envelope.h"
#include "plots/histogram.h"
#include "plots/palette.h"
#include "plots/pearson_plot.h"
#include "plots/surface.h"

namespace kelvara {

// Colours of the envelope: light enough that the bars and the two sample points stay readable.
namespace envelope_colors {
inline constexpr Rgb kBand = rgb(204, 222, 255);
inline constexpr Rgb kMedian = rgb(112, 144, 216);
inline constexpr Rgb kCloud = rgb(176, 196, 236);
}  // namespace envelope_colors

// Pen width of the median marks, in pixels.
inline constexpr int kMedianPen = 2;
// Radius in twips and pen width in pixels of a point of the cloud: a small dot, well under the
// sample points.
inline constexpr double kCloudPointRadius = 12;
inline constexpr int kCloudPen = 2;

// Draws the envelope's bands under the bars that BARplot has left on pictDist: for every drawn
// bar a filled light box from the 5 % to the 95 % count and a line at the median count, at the
// count scale of the bars and clipped at the top edge. A bar whose 95 % count is 0 gets nothing.
// Nothing changes while the bars have no scale (no grain in the bins 1..250). bands holds one
// band per drawn bar; bands beyond the drawn bars are left out.
void drawEnvelopeBands(const Histogram& bars, std::span<const Band> bands, Surface& pictDist);

// Draws the Pearson points of the runs as small light dots; a point that does not map to a
// finite place is left out. RETHATIplot calls it between the diagram and the sample points.
void drawPearsonCloud(Surface& pictRethati, std::span<const RunMoments> cloud, const RethatiMapping& mapping);

}  // namespace kelvara
