#include "plots/histogram.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvara {
namespace {

// Ticks of the count scale on the 100 units wide strip: short ones at every count, long ones
// at the multiples of ten.
constexpr double kStripWidth = 100;
constexpr double kShortTickStart = 60;

int binCountFor(const AgeAxis& ages, double BarWidth)
{
    const double bins = std::floor((ages.old - ages.young) / BarWidth) + 1;
    if (!(bins >= 1))
        return 1;
    return static_cast<int>(std::fmin(bins, kMaxBars));
}

// Interval k of the counting, k = 0..BarBinN: young + k * BarWidth <= age < young + (k + 1) * BarWidth.
// Returns k, or -1 when no interval holds the age. Starts from the quotient and steps to the
// interval whose edges, computed as above, hold the age, so that ages on an edge fall exactly
// as the comparisons put them.
int intervalOf(double age, const AgeAxis& ages, double BarWidth, int BarBinN)
{
    const auto edge = [&](int k) { return ages.young + k * BarWidth; };
    const double quotient = std::floor((age - ages.young) / BarWidth);
    if (std::isnan(quotient))
        return -1;
    int k = static_cast<int>(std::clamp(quotient, 0.0, static_cast<double>(BarBinN)));
    while (k > 0 && age < edge(k))
        --k;
    while (k < BarBinN && age >= edge(k + 1))
        ++k;
    return edge(k) <= age && age < edge(k + 1) ? k : -1;
}

void placeLabel(Label& lblBARside, const std::string& caption, double y, const Geometry& pictVertBarPlace)
{
    lblBARside.caption = caption;
    lblBARside.top = pictVertBarPlace.top + pictVertBarPlace.height - y;
    lblBARside.top -= lblBARside.height / 2;
    lblBARside.left = pictVertBarPlace.left - lblBARside.width;
}

}  // namespace

void countBars(Histogram& histogram, const SynthesisModel& model, const AgeAxis& ages, double BarWidth)
{
    histogram.BarBinN = binCountFor(ages, BarWidth);
    histogram.BarMaxCount = 0;
    histogram.MeasuredMaxCount = 0;
    std::fill(histogram.BarCount.begin() + 1, histogram.BarCount.end(), 0);
    const int BarBinN = histogram.BarBinN;

    if (BarWidth > 0 && std::isfinite(BarWidth)) {
        const int grains = std::clamp(model.Nsel, 0, kMaxWorkingSet);
        for (int j = 1; j <= grains; ++j) {
            const int k = intervalOf(model.SelAge[static_cast<std::size_t>(j)], ages, BarWidth, BarBinN);
            if (k >= 0 && k + 1 <= kMaxBars)
                ++histogram.BarCount[static_cast<std::size_t>(k + 1)];
        }
    }
    // The last bin joins the one below it, so the last drawn bar takes in an age equal to old.
    if (BarBinN >= 2) {
        histogram.BarCount[static_cast<std::size_t>(BarBinN - 1)] += histogram.BarCount[static_cast<std::size_t>(BarBinN)];
        histogram.BarCount[static_cast<std::size_t>(BarBinN)] = 0;
    }
    const auto searched = histogram.BarCount.begin() + 1;
    histogram.BarMaxCount = *std::max_element(searched, searched + kTallestBinSearch);
}

void drawBars(const Histogram& histogram, Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace,
              Label& lblBARside)
{
    pictDist.cls();
    pictVertBar.cls();
    const double scaleHeight = std::abs(pictDist.scaleHeight());
    const int scaleCount = histogram.scaleCount();
    const auto heightOf = [&](int count) {
        return scaleCount > 0 ? static_cast<double>(count) / scaleCount * kTallestBarShare * scaleHeight : 0.0;
    };

    for (int i = 0; i <= scaleCount; ++i) {
        const double y = heightOf(i);
        pictVertBar.line(kShortTickStart, y, kStripWidth, y);
        if (i % 10 == 0) {
            pictVertBar.line(0, y, kStripWidth, y);
            placeLabel(lblBARside, std::to_string(i), y, pictVertBarPlace);
        }
    }
    if (scaleCount == 0)
        return;
    if (scaleCount < 10)
        placeLabel(lblBARside, std::to_string(scaleCount), kTallestBarShare * scaleHeight, pictVertBarPlace);

    const int bars = histogram.BarBinN - 1;
    for (int i = 1; i <= bars; ++i) {
        const double x1 = (i - 1) * pictDist.width() / bars;
        const double x2 = i * pictDist.width() / bars;
        const double y2 = countHeight(histogram, histogram.BarCount[static_cast<std::size_t>(i)], pictDist);
        pictDist.line(x1, 0, x2, y2, qbColor(colors::kSynthetic), LineKind::Box);
    }
}

double countHeight(const Histogram& bars, double count, const Surface& pictDist)
{
    const int scaleCount = bars.scaleCount();
    if (scaleCount <= 0)
        return 0;
    const double scaleHeight = std::abs(pictDist.scaleHeight());
    return std::fmin(count / scaleCount * kTallestBarShare * scaleHeight, scaleHeight);
}

void BARplot(Histogram& histogram, const SynthesisModel& model, const AgeAxis& ages, double BarWidth,
             Surface& pictDist, Surface& pictVertBar, const Geometry& pictVertBarPlace, Label& lblBARside)
{
    countBars(histogram, model, ages, BarWidth);
    drawBars(histogram, pictDist, pictVertBar, pictVertBarPlace, lblBARside);
}

}  // namespace kelvara
