/*
 * Draws age-density curves, optionally over a histogram of raw ages, with axes and a legend, onto
 * a surface. drawDensityPlot clears the surface and fits a Frame to the curves. A Frame holds the
 * inner rectangle plus the age and density ranges, and its x and y turn values into surface
 * coordinates. When both histogram ages and curves are present, the ages are binned, the bin
 * counts are turned into densities, and the frame is fitted again so the tallest bin fits too.
 * Histogram, axes, curves and legend are then drawn in that order, so later ones lie on top.
 */
#include "plots/density_plot.h"

#include <algorithm>
#include <cmath>

#include "plots/axis_ticks.h"
#include "plots/palette.h"

namespace kelvara {
namespace {

constexpr double kLeftMargin = 800;
constexpr double kRightMargin = 240;
constexpr double kTopMargin = 420;
constexpr double kBottomMargin = 720;
constexpr double kTickLength = 80;
constexpr int kCurvePen = 2;
// A log axis always gets this many bins of equal log width; binWidth applies only on a linear
// axis.
constexpr int kLogBins = 20;
constexpr int kHistogramColor = colors::kGuide;
// A generous average width of a character of the 8-point labels, to keep the legend inside the frame.
constexpr double kLabelCharWidth = 95;

// Where values go: the frame inside the picture and the ranges along it.
struct Frame {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double youngest = 0;
    double oldest = 1;
    double highest = 1;
    bool logScale = false;

    [[nodiscard]] double axis(double age) const { return logScale ? std::log(age) : age; }
    // Linear in axis(age), so on a log axis equal ratios get equal distances. Example: ages 0..100
    // and left 800, right 5160 put age 50 at 2980. On a log axis youngest must be positive, which
    // frameFor ensures.
    [[nodiscard]] double x(double age) const
    {
        return left + (right - left) * (axis(age) - axis(youngest)) / (axis(oldest) - axis(youngest));
    }
    [[nodiscard]] double y(double density) const
    {
        // Densities above highest stay on the top edge and negative ones on the bottom edge.
        // frameFor keeps highest above zero.
        return bottom - (bottom - top) * std::clamp(density / highest, 0.0, 1.0);
    }
};

// The bins of the histogram behind the curves, as [from, to) edges in Ma.
std::vector<double> binEdges(const DensityPicture& picture, const Frame& frame)
{
    std::vector<double> edges;
    if (picture.logScale) {
        // The step is in natural log, so the 21 edges run from youngest to oldest at equal ratios.
        const double step = (std::log(frame.oldest) - std::log(frame.youngest)) / kLogBins;
        for (int bin = 0; bin <= kLogBins; ++bin)
            edges.push_back(std::exp(std::log(frame.youngest) + bin * step));
        return edges;
    }
    // A non-positive bin width falls back to 10 Ma. The edges start at the multiple of width at or
    // below youngest and stop after the first edge past oldest. Example: ages 13..47 with width 10
    // give edges 10, 20, 30, 40, 50.
    const double width = picture.binWidth > 0 ? picture.binWidth : 10;
    for (double edge = std::floor(frame.youngest / width) * width; edge < frame.oldest + width; edge += width)
        edges.push_back(edge);
    return edges;
}

// Counts per bin as a density per Ma: count / (n · bin width).
std::vector<double> binDensities(std::span<const double> ages, const std::vector<double>& edges)
{
    std::vector<double> densities(edges.size() > 1 ? edges.size() - 1 : 0, 0.0);
    for (const double age : ages) {
        // upper_bound gives the first edge above the age, so bins are [from, to). Ages below the
        // first edge, or at or past the last edge, are skipped.
        const auto above = std::upper_bound(edges.begin(), edges.end(), age);
        if (above == edges.begin() || above == edges.end())
            continue;
        densities[static_cast<std::size_t>(above - edges.begin() - 1)] += 1;
    }
    for (std::size_t bin = 0; bin < densities.size(); ++bin)
        densities[bin] /= static_cast<double>(ages.size()) * (edges[bin + 1] - edges[bin]);
    return densities;
}

Frame frameFor(const Surface& surface, const DensityPicture& picture, const std::vector<double>& histogram)
{
    Frame frame{kLeftMargin, kTopMargin, surface.width() - kRightMargin, surface.height() - kBottomMargin};
    frame.logScale = picture.logScale;
    bool first = true;
    double highest = 0;
    for (const DensityCurve& curve : picture.curves) {
        if (curve.x.empty())
            continue;
        // Only the first and last points are read, which relies on each curve's ages ascending.
        // With no non-empty curve the defaults 0..1 stay.
        frame.youngest = first ? curve.x.front() : std::min(frame.youngest, curve.x.front());
        frame.oldest = first ? curve.x.back() : std::max(frame.oldest, curve.x.back());
        first = false;
        for (const double density : curve.density)
            highest = std::max(highest, density);
    }
    for (const double density : histogram)
        highest = std::max(highest, density);
    // A log axis cannot start at zero or below, so it then starts three decades below oldest, or
    // at 1.
    if (frame.logScale && frame.youngest <= 0)
        frame.youngest = frame.oldest > 0 ? frame.oldest / 1000 : 1;
    // The negated test also catches NaN. It keeps the age span non-zero so x() never divides by
    // zero; for example, 5..5 becomes 5..6.
    if (!(frame.oldest > frame.youngest))
        frame.oldest = frame.youngest + 1;
    // 10 % headroom above the tallest curve or bin; 1 when everything is zero.
    frame.highest = highest > 0 ? highest * 1.1 : 1;
    return frame;
}

// Tick values along the age axis: nice steps on a linear axis, 1-2-5 per decade on a log axis.
std::vector<double> ageTicks(const Frame& frame)
{
    if (!frame.logScale)
        return niceTicks(frame.youngest, frame.oldest, 6);
    std::vector<double> ticks;
    // Starts at the power of ten at or below youngest. Example: ages 3..700 give 5, 10, 20, 50,
    // 100, 200, 500.
    for (double decade = std::pow(10.0, std::floor(std::log10(frame.youngest))); decade <= frame.oldest; decade *= 10)
        for (const double step : {1.0, 2.0, 5.0})
            if (const double tick = step * decade; tick >= frame.youngest && tick <= frame.oldest)
                ticks.push_back(tick);
    return ticks;
}

void drawAxes(Surface& surface, const Frame& frame)
{
    const Rgb black = colors::kBlack;
    surface.line(frame.left, frame.top, frame.right, frame.bottom, black, LineKind::Box);
    const std::vector<double> ages = ageTicks(frame);
    // Only the linear axis passes the step of its first two ticks to tickText for the decimals; a
    // log tick passes its own value.
    const double ageStep = ages.size() > 1 ? ages[1] - ages[0] : 1;
    for (const double age : ages) {
        const double x = frame.x(age);
        surface.line(x, frame.bottom, x, frame.bottom - kTickLength, black);
        surface.text(x, frame.bottom + 40, tickText(age, frame.logScale ? age : ageStep), black, 0.5, 0);
    }
    const std::vector<double> densities = niceTicks(0, frame.highest, 5);
    const double densityStep = densities.size() > 1 ? densities[1] - densities[0] : 1;
    for (const double density : densities) {
        // niceTicks may return a tick above the top of the range; it is skipped so the tick stays
        // inside the frame.
        if (density > frame.highest)
            continue;
        const double y = frame.y(density);
        surface.line(frame.left, y, frame.left + kTickLength, y, black);
        surface.text(frame.left - 60, y, tickText(density, densityStep), black, 1, 0.5);
    }
    surface.text((frame.left + frame.right) / 2, frame.bottom + 330, "Age [Ma]", black, 0.5, 0, 9);
    surface.text(frame.left, frame.top - 60, "Density [1/Ma]", black, 0.5, 1, 9);
}

void drawHistogram(Surface& surface, const Frame& frame, const std::vector<double>& edges,
                   const std::vector<double>& densities)
{
    for (std::size_t bin = 0; bin < densities.size(); ++bin) {
        if (densities[bin] <= 0)
            continue;
        // Bins are clipped to the age range; on a linear axis the first edge may lie below
        // youngest.
        const double from = std::max(edges[bin], frame.youngest);
        const double to = std::min(edges[bin + 1], frame.oldest);
        if (to <= from)
            continue;
        surface.line(frame.x(from), frame.y(densities[bin]), frame.x(to), frame.bottom, qbColor(kHistogramColor),
                     LineKind::BoxFilled);
    }
}

void drawCurve(Surface& surface, const Frame& frame, const DensityCurve& curve)
{
    surface.setDrawWidth(kCurvePen);
    // Only pairs present in both vectors are drawn, so a curve with fewer than two points draws
    // nothing. The pen goes back to 1 afterwards.
    const std::size_t points = std::min(curve.x.size(), curve.density.size());
    for (std::size_t index = 1; index < points; ++index)
        surface.line(frame.x(curve.x[index - 1]), frame.y(curve.density[index - 1]), frame.x(curve.x[index]),
                     frame.y(curve.density[index]), curve.color);
    surface.setDrawWidth(1);
}

void drawLegend(Surface& surface, const Frame& frame, const std::vector<DensityCurve>& curves)
{
    std::size_t longest = 0;
    for (const DensityCurve& curve : curves)
        longest = std::max(longest, curve.label.size());
    // Right-aligns the legend: the 350-wide line, its gap, and the longest label at
    // kLabelCharWidth per byte, ending 150 inside the frame. The longest label counts empty curves
    // too.
    const double start = frame.right - 150 - kLabelCharWidth * static_cast<double>(longest) - 420;
    double y = frame.top + 150;
    for (const DensityCurve& curve : curves) {
        // Empty curves take no legend row.
        if (curve.x.empty())
            continue;
        surface.setDrawWidth(kCurvePen);
        surface.line(start, y, start + 350, y, curve.color);
        surface.setDrawWidth(1);
        surface.text(start + 420, y, curve.label, colors::kBlack, 0, 0.5);
        y += 240;
    }
}

}  // namespace

void drawDensityPlot(Surface& surface, const DensityPicture& picture)
{
    surface.cls();
    // The first fit comes without the histogram, because the bin edges need the age range. The
    // refit only widens the density range, since ages come from the curves alone.
    Frame frame = frameFor(surface, picture, {});
    std::vector<double> edges;
    std::vector<double> histogram;
    if (!picture.histogramAges.empty() && !picture.curves.empty()) {
        edges = binEdges(picture, frame);
        histogram = binDensities(picture.histogramAges, edges);
        frame = frameFor(surface, picture, histogram);
        drawHistogram(surface, frame, edges, histogram);
    }
    drawAxes(surface, frame);
    for (const DensityCurve& curve : picture.curves)
        drawCurve(surface, frame, curve);
    drawLegend(surface, frame, picture.curves);
    // The frame and axes are still drawn with default ranges; the text is added only when every
    // curve is empty.
    const bool empty = std::none_of(picture.curves.begin(), picture.curves.end(),
                                    [](const DensityCurve& curve) { return !curve.x.empty(); });
    if (empty && !picture.emptyText.empty())
        surface.text((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2, picture.emptyText,
                     colors::kBlack, 0.5, 0.5);
}

}  // namespace kelvara
