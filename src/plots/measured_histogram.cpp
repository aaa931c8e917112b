#include "plots/measured_histogram.h"

#include <algorithm>
#include <cmath>

namespace kelvara {
namespace {

// The tallest synthetic bar reaches this share of the plot height (the count scale of BARplot).
constexpr double kScaleShare = 0.9;

// Adds the operations of a display list to a surface, pen widths and scales included.
class Replay {
public:
    explicit Replay(Surface& target) : m_target(target) {}

    void operator()(const LineOp& line)
    {
        m_target.setDrawWidth(line.width);
        m_target.line(line.x1, line.y1, line.x2, line.y2, line.color, line.kind);
    }
    void operator()(const CircleOp& circle)
    {
        m_target.setDrawWidth(circle.width);
        m_target.circle(circle.x, circle.y, circle.radius, circle.color);
    }
    void operator()(const TextOp& text)
    {
        m_target.text(text.x, text.y, text.text, text.color, text.alignX, text.alignY, text.pointSize);
    }
    void operator()(const ScaleOp& scale)
    {
        if (scale.scaleTop != m_target.scaleTop() || scale.scaleHeight != m_target.scaleHeight())
            m_target.setScale(scale.scaleTop, scale.scaleHeight);
    }

private:
    Surface& m_target;
};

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

void drawMeasuredBehindBars(const Histogram& bars, std::span<const double> measuredAges, int workingSetSize,
                            const AgeAxis& ages, double BarWidth, Surface& pictDist)
{
    if (bars.BarMaxCount <= 0 || bars.BarBinN < 2 || measuredAges.empty())
        return;
    const Histogram measured = countMeasuredBars(measuredAges, ages, BarWidth);
    const std::vector<DrawOp> synthetic = pictDist.operations();
    const int drawWidth = pictDist.drawWidth();
    pictDist.cls();
    const double scaleHeight = std::abs(pictDist.scaleHeight());
    const double share = static_cast<double>(workingSetSize) / static_cast<double>(measuredAges.size());
    const int drawn = bars.BarBinN - 1;
    for (int i = 1; i <= drawn; ++i) {
        const double count = measured.BarCount[static_cast<std::size_t>(i)] * share;
        if (!(count > 0))
            continue;
        const double height = std::fmin(count / bars.BarMaxCount * kScaleShare * scaleHeight, scaleHeight);
        pictDist.line((i - 1) * pictDist.width() / drawn, 0, i * pictDist.width() / drawn, height,
                      qbColor(colors::kMeasured), LineKind::BoxFilled);
    }
    Replay replay(pictDist);
    for (const DrawOp& operation : synthetic)
        std::visit(replay, operation);
    pictDist.setDrawWidth(drawWidth);
}

}  // namespace kelvara
