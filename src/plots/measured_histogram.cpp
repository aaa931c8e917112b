#include "plots/measured_histogram.h"

#include <algorithm>
#include <cmath>

#include "plots/draw_behind.h"

namespace kelvara {
Histogram countMeasuredBars(std::span<const double> ages, const AgeAxis& axis, double BarWidth)
{
    // countBars takes a working set of at most 200 ages and a measured sample holds up to 300;
    // counts add up, so the ages are counted in parts.
    Histogram total;
    SynthesisModel part;
    std::size_t start = 0;
    do {
        const std::size_t size = std::min<std::size_t>(kMaxWorkingSet, ages.size() - start);
        std::copy_n(ages.begin() + static_cast<std::ptrdiff_t>(start), size, part.SelAge.begin() + 1);
        part.Nsel = static_cast<int>(size);
        Histogram counted;
        countBars(counted, part, axis, BarWidth);
        total.BarBinN = counted.BarBinN;
        for (std::size_t bin = 1; bin <= kMaxBars; ++bin)
            total.BarCount[bin] += counted.BarCount[bin];
        start += size;
    } while (start < ages.size());
    const auto searched = total.BarCount.begin() + 1;
    total.BarMaxCount = *std::max_element(searched, searched + kTallestBinSearch);
    return total;
}

void drawMeasuredBehindBars(const Histogram& bars, std::span<const double> measuredAges, int workingSetSize,
                            const AgeAxis& ages, double BarWidth, Surface& pictDist)
{
    if (bars.BarMaxCount <= 0 || bars.BarBinN < 2 || measuredAges.empty())
        return;
    const Histogram measured = countMeasuredBars(measuredAges, ages, BarWidth);
    drawBehind(pictDist, [&](Surface& surface) {
        const double share = static_cast<double>(workingSetSize) / static_cast<double>(measuredAges.size());
        const int drawn = bars.BarBinN - 1;
        for (int i = 1; i <= drawn; ++i) {
            const double count = measured.BarCount[static_cast<std::size_t>(i)] * share;
            if (!(count > 0))
                continue;
            surface.line((i - 1) * surface.width() / drawn, 0, i * surface.width() / drawn,
                         countHeight(bars, count, surface),
                         qbColor(colors::kMeasured), LineKind::BoxFilled);
        }
    });
}

}  // namespace kelvara
