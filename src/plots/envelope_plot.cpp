/*
 * Draws the envelope of synthetic runs: bands under the histogram bars and a cloud of Pearson
 * points. drawEnvelopeBands works inside drawBehind, so its boxes lie under the bars already on
 * pictDist. It uses countHeight, the bars' own count scale. drawPearsonCloud draws directly and
 * resets the pen to 1.
 */
#include "plots/envelope_plot.h"

#include <algorithm>
#include <cmath>

#include "plots/draw_behind.h"

namespace kelvara {

void drawEnvelopeBands(const Histogram& bars, std::span<const Band> bands, Surface& pictDist)
{
    if (bars.BarMaxCount <= 0 || bars.BarBinN < 2 || bands.empty())
        return;
    // Matches drawBars, whose last bin is folded into the one below. Example: BarBinN 26 gives 25
    // slots, each one 25th of the width.
    const int drawn = bars.BarBinN - 1;
    const int banded = std::min(drawn, static_cast<int>(bands.size()));
    drawBehind(pictDist, [&](Surface& surface) {
        for (int i = 1; i <= banded; ++i) {
            const Band& band = bands[static_cast<std::size_t>(i - 1)];
            // The negated test also skips a NaN upper count.
            if (!(band.hi > 0))
                continue;
            const double x1 = (i - 1) * surface.width() / drawn;
            const double x2 = i * surface.width() / drawn;
            surface.line(x1, countHeight(bars, band.lo, surface), x2, countHeight(bars, band.hi, surface),
                         envelope_colors::kBand, LineKind::BoxFilled);
            surface.setDrawWidth(kMedianPen);
            const double median = countHeight(bars, band.median, surface);
            surface.line(x1, median, x2, median, envelope_colors::kMedian);
            surface.setDrawWidth(1);
        }
    });
}

void drawPearsonCloud(Surface& pictRethati, std::span<const RunMoments> cloud, const RethatiMapping& mapping)
{
    pictRethati.setDrawWidth(kCloudPen);
    for (const RunMoments& moments : cloud) {
        const PearsonPoint point
            = pearsonPoint(moments.skewness, moments.kurtosis, pictRethati.width(), pictRethati.height(), mapping);
        if (std::isfinite(point.x) && std::isfinite(point.y))
            pictRethati.circle(point.x, point.y, kCloudPointRadius, envelope_colors::kCloud);
    }
    pictRethati.setDrawWidth(1);
}

}  // namespace kelvara
