#include "plots/measured_histogram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plots/draw_behind.h"

namespace kelvara {
namespace {

// The measured count of each drawn bar (the first at index 0), scaled to the working set; none
// while the synthetic bars have no scale or no measured age is given.
std::vector<double> scaledCounts(const Histogram& bars, const MeasuredBars& measured, const AgeAxis& ages,
                                 double BarWidth)
{
    if (bars.BarMaxCount <= 0 || bars.BarBinN < 2 || measured.ages.empty())
        return {};
    const Histogram counted = countMeasuredBars(measured.ages, ages, BarWidth);
    const double grains = static_cast<double>(measured.ages.size());
    std::vector<double> counts;
    for (int i = 1; i < bars.BarBinN; ++i)
        // The product first, so that a whole number of grains stays exact.
        counts.push_back(counted.BarCount[static_cast<std::size_t>(i)] * static_cast<double>(measured.workingSetSize)
                         / grains);
    return counts;
}

// The tallest of the counts as a whole count of the scale, rounded up.
int tallestCount(const std::vector<double>& counts)
{
    const double tallest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return tallest > 0 ? static_cast<int>(std::ceil(tallest)) : 0;
}

}  // namespace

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

void drawBarsWithMeasured(Histogram& bars, const MeasuredBars& measured, const AgeAxis& ages, double BarWidth,
                          Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace, Label& lblBARside)
{
    const std::vector<double> counts = scaledCounts(bars, measured, ages, BarWidth);
    bars.MeasuredMaxCount = tallestCount(counts);
    drawBars(bars, pictDist, pictVertBar, pictVertBarPlace, lblBARside);
    if (counts.empty())
        return;
    drawBehind(pictDist, [&](Surface& surface) {
        const int drawn = bars.BarBinN - 1;
        for (int i = 1; i <= drawn; ++i) {
            const double count = counts[static_cast<std::size_t>(i - 1)];
            if (!(count > 0))
                continue;
            surface.line((i - 1) * surface.width() / drawn, 0, i * surface.width() / drawn,
                         countHeight(bars, count, surface), qbColor(colors::kMeasured), LineKind::BoxFilled);
        }
    });
}

}  // namespace kelvara
