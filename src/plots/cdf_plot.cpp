/*
 * Draws the cumulative-distribution plot on a Surface. drawCdfPlot clears it, pads the joint age
 * range of both samples and builds a CdfFrame that maps ages and shares to surface coordinates for
 * every later draw. The axes, one step curve per sample and then the sample counts and test
 * summaries follow in that order.
 */
#include "plots/cdf_plot.h"

#include <algorithm>
#include <vector>

#include "plots/axis_ticks.h"
#include "plots/comparison_layout.h"

namespace kelvara {
namespace {

constexpr double kMarginLeft = 900;
constexpr double kMarginRight = 400;
constexpr double kMarginTop = 1200;
constexpr double kMarginBottom = 800;
constexpr double kTickLength = 80;
constexpr double kLabelGap = 60;
constexpr double kLineGap = 280;
constexpr double kTextLeft = 200;
constexpr int kTickCount = 6;
// The age axis reaches this share of the ages' span beyond the youngest and the oldest age.
constexpr double kAgePad = 0.03;
// p-values below this print as a bound rather than as a "0.000" that would read as zero.
constexpr double kSmallestP = 0.001;

std::string pText(double p)
{
    return p < kSmallestP ? "p < 0.001" : "p = " + fixedText(p, 3);
}

// The plot area: ages across from `young` to `old`, the share 0..1 up.
class CdfFrame {
public:
    // The ages map linearly, so young must differ from old; the padding in drawCdfPlot ensures it.
    CdfFrame(const Surface& cdf, double young, double old)
        : m_left(kMarginLeft),
          m_width(cdf.width() - kMarginLeft - kMarginRight),
          m_bottom(cdf.height() - kMarginBottom),
          m_height(cdf.height() - kMarginTop - kMarginBottom),
          m_young(young),
          m_old(old)
    {
    }

    [[nodiscard]] double x(double age) const { return m_left + (age - m_young) / (m_old - m_young) * m_width; }
    // Surface y grows downward, so share 0 sits on the bottom margin and share 1 at the top.
    [[nodiscard]] double y(double share) const { return m_bottom - share * m_height; }
    [[nodiscard]] double young() const { return m_young; }
    [[nodiscard]] double old() const { return m_old; }

private:
    double m_left;
    double m_width;
    double m_bottom;
    double m_height;
    double m_young;
    double m_old;
};

void drawAxes(const CdfFrame& frame, Surface& cdf)
{
    cdf.line(frame.x(frame.young()), frame.y(0), frame.x(frame.old()), frame.y(1), LineKind::Box);
    const std::vector<double> ages = niceTicks(frame.young(), frame.old(), kTickCount);
    // The spacing sets the labels' decimals; with fewer than two ticks a step of 1 gives whole
    // numbers.
    const double step = ages.size() >= 2 ? ages[1] - ages[0] : 1;
    for (const double age : ages) {
        cdf.line(frame.x(age), frame.y(0), frame.x(age), frame.y(0) + kTickLength);
        cdf.text(frame.x(age), frame.y(0) + kTickLength + kLabelGap / 2, tickText(age, step), colors::kBlack, 0.5, 0);
    }
    cdf.text((frame.x(frame.young()) + frame.x(frame.old())) / 2, frame.y(0) + kTickLength + 4 * kLabelGap,
             "Age (Ma)", colors::kBlack, 0.5, 0);
    // Counting in integer tenths reaches share 1 exactly instead of drifting through repeated 0.2
    // additions.
    for (int tenth = 0; tenth <= 10; tenth += 2) {
        const double share = tenth / 10.0;
        cdf.line(frame.x(frame.young()) - kTickLength, frame.y(share), frame.x(frame.young()), frame.y(share));
        cdf.text(frame.x(frame.young()) - kTickLength - kLabelGap, frame.y(share), tickText(share, 0.2),
                 colors::kBlack, 1, 0.5);
    }
    cdf.text(frame.x(frame.young()), frame.y(1) - kLabelGap, "Cumulative share", colors::kBlack, 0, 1);
}

// The steps of one sample: flat between its sorted values, up by 1/n at each.
void drawSteps(const CdfFrame& frame, std::span<const double> values, Rgb color, Surface& cdf)
{
    if (values.empty())
        return;
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(sorted.size());
    double x = frame.x(frame.young());
    double share = 0;
    cdf.setDrawWidth(2);
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        const double next = frame.x(sorted[index]);
        cdf.line(x, frame.y(share), next, frame.y(share), color);
        // Example: 4 values give risers to 0.25, 0.5, 0.75 and 1; equal values give a flat part of
        // zero length and stacked risers.
        const double above = static_cast<double>(index + 1) / n;
        cdf.line(next, frame.y(share), next, frame.y(above), color);
        x = next;
        share = above;
    }
    // After the last riser the share is 1, and the curve runs flat to the right edge of the padded
    // axis.
    cdf.line(x, frame.y(1), frame.x(frame.old()), frame.y(1), color);
    cdf.setDrawWidth(1);
}

}  // namespace

Surface makeCdfSurface()
{
    return Surface("cdf", layout::cdf);
}

std::string kolmogorovSmirnovText(const KolmogorovSmirnovTest& test)
{
    return "Kolmogorov–Smirnov D = " + fixedText(test.d, 3) + ", " + pText(test.p) + (test.exact ? " (exact)" : "");
}

std::string kuiperText(const KuiperTest& test)
{
    return "Kuiper V = " + fixedText(test.v, 3) + ", " + pText(test.p);
}

void drawCdfPlot(std::span<const double> workingSet, std::span<const double> measured,
                 const std::optional<TwoSampleTests>& tests, Surface& cdf)
{
    cdf.cls();
    cdf.setDrawWidth(1);
    std::vector<double> all(workingSet.begin(), workingSet.end());
    all.insert(all.end(), measured.begin(), measured.end());
    // One age range over both samples gives them a common axis; the iterators from an empty vector
    // are dereferenced only when all is not empty.
    const auto [youngest, oldest] = std::minmax_element(all.begin(), all.end());
    double young = all.empty() ? 0 : *youngest;
    double old = all.empty() ? 1 : *oldest;
    // With equal or no values the span is 0, so a pad of 1 keeps old above young. Example: ages
    // 10..60 give a pad of 1.5 and an axis of 8.5..61.5.
    const double pad = old > young ? kAgePad * (old - young) : 1;
    young -= pad;
    old += pad;
    const CdfFrame frame(cdf, young, old);
    drawAxes(frame, cdf);
    drawSteps(frame, workingSet, qbColor(colors::kSynthetic), cdf);
    drawSteps(frame, measured, qbColor(colors::kMeasured), cdf);

    // The counts sit one twelfth down the top margin, and each test line goes kLineGap lower.
    double line = kMarginTop / 12;
    cdf.text(kTextLeft, line, "Working set, n = " + std::to_string(workingSet.size()), qbColor(colors::kSynthetic), 0,
             0, 9);
    cdf.text(cdf.width() / 2, line, "Measured, n = " + std::to_string(measured.size()), qbColor(colors::kMeasured), 0,
             0, 9);
    if (tests) {
        line += kLineGap;
        cdf.text(kTextLeft, line, kolmogorovSmirnovText(tests->ks), colors::kBlack, 0, 0);
        line += kLineGap;
        cdf.text(kTextLeft, line, kuiperText(tests->kuiper), colors::kBlack, 0, 0);
    }
}

}  // namespace kelvara
