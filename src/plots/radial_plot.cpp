#include "plots/radial_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "plots/axis_ticks.h"
#include "plots/comparison_layout.h"
#include "plots/radial_scale.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Margins around the fan of points, in twips: the ±2 bar on the left, the titles above, the
// precision axis below and the age labels of the arc on the right.
constexpr double kMarginLeft = 1000;
constexpr double kMarginRight = 1400;
constexpr double kMarginTop = 1100;
constexpr double kMarginBottom = 800;
// The arc may rise this far above the fan into the top margin, below the titles.
constexpr double kArcOverhang = 150;
constexpr double kTitleLeft = 200;
constexpr double kTitleTop = 100;
constexpr double kTitleGap = 280;
// The points stay within this share of the arc's radius.
constexpr double kFill = 0.95;
constexpr double kPointRadius = 35;
constexpr double kTickLength = 80;
constexpr double kLabelGap = 60;
constexpr int kArcSegments = 60;
constexpr int kTickCount = 5;
constexpr int kArcMarks = 10;
constexpr std::size_t kFewestArcMarks = 3;
constexpr double kLabelSpacing = 220;
// The least distance between the +2, 0 and -2 labels of the estimate bar.
constexpr double kEstimateLabelStep = 200;
constexpr int kPeakColor = 2;  // the fitted peaks, green
// The estimate axis shows at least the ±2 band and a little more.
constexpr double kSmallestEstimateRange = 2.5;
constexpr double kSlopePad = 0.05;
// The arc reaches this far up and down from the horizontal, in radians (55°), where the picture
// is wide enough.
constexpr double kWidestAngle = 0.9599310885968813;

double stepOf(const std::vector<double>& ticks)
{
    return ticks.size() >= 2 ? ticks[1] - ticks[0] : 1;
}

// Places the fan: the origin at the left middle, the arc of radius R around it reaching up to
// kWidestAngle from the horizontal, the precision and the estimate scaled so that every point
// lies inside the arc and every slope up to `steepestNeeded` meets it.
class RadialFrame {
public:
    RadialFrame(const Surface& radial, const std::vector<RadialPoint>& points, double steepestNeeded)
        : m_originX(kMarginLeft),
          m_originY(kMarginTop + (radial.height() - kMarginTop - kMarginBottom) / 2),
          m_halfHeight((radial.height() - kMarginTop - kMarginBottom) / 2)
    {
        const double reach = m_halfHeight + kArcOverhang;
        m_radius = std::min(radial.width() - kMarginLeft - kMarginRight, reach / std::sin(kWidestAngle));
        const double steepestOnPicture = std::tan(std::asin(std::min(1.0, reach / m_radius)));
        double estimateRange = kSmallestEstimateRange;
        for (const RadialPoint& point : points) {
            m_precisionRange = std::max(m_precisionRange, point.precision);
            estimateRange = std::max(estimateRange, std::fabs(point.estimate));
        }
        m_scaleX = kFill * m_radius / m_precisionRange;
        m_scaleY = std::min(m_halfHeight / estimateRange, steepestOnPicture * m_scaleX / steepestNeeded);
        double farthest = 0;
        for (const RadialPoint& point : points)
            farthest = std::max(farthest, std::hypot(m_scaleX * point.precision, m_scaleY * point.estimate));
        if (farthest > kFill * m_radius) {
            m_scaleX *= kFill * m_radius / farthest;
            m_scaleY *= kFill * m_radius / farthest;
        }
        m_steepest = steepestOnPicture * m_scaleX / m_scaleY;
    }

    [[nodiscard]] double x(double precision) const { return m_originX + m_scaleX * precision; }
    [[nodiscard]] double y(double estimate) const { return m_originY - m_scaleY * estimate; }
    [[nodiscard]] double precisionRange() const { return m_precisionRange; }
    [[nodiscard]] double steepest() const { return m_steepest; }

    // The point at `distance` twips from the origin in the direction of a slope.
    [[nodiscard]] std::pair<double, double> along(double slope, double distance) const
    {
        const double angle = std::atan2(m_scaleY * slope, m_scaleX);
        return {m_originX + distance * std::cos(angle), m_originY - distance * std::sin(angle)};
    }
    [[nodiscard]] double radius() const { return m_radius; }
    [[nodiscard]] double originX() const { return m_originX; }
    [[nodiscard]] double originY() const { return m_originY; }
    [[nodiscard]] double bottom() const { return m_originY + m_halfHeight; }

private:
    double m_originX;
    double m_originY;
    double m_halfHeight;
    double m_radius = 1;
    double m_precisionRange = 1e-9;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_steepest = 1;
};

// The ±2 bar with its ticks; where the bar is too short for three labels one "±2" above it says it.
void drawEstimateBar(const RadialFrame& frame, Surface& radial)
{
    radial.line(frame.originX(), frame.y(2), frame.originX(), frame.y(-2));
    const bool roomy = frame.y(0) - frame.y(2) >= kEstimateLabelStep;
    for (const auto& [estimate, caption] : {std::pair{2.0, "+2"}, {0.0, "0"}, {-2.0, "-2"}}) {
        radial.line(frame.originX() - kTickLength, frame.y(estimate), frame.originX(), frame.y(estimate));
        if (roomy)
            radial.text(frame.originX() - kTickLength - kLabelGap, frame.y(estimate), caption, colors::kBlack, 1, 0.5);
    }
    if (!roomy)
        radial.text(frame.originX() - kTickLength, frame.y(2) - kLabelGap, "±2", colors::kBlack, 0.5, 1);
}

void drawPrecisionAxis(const RadialFrame& frame, Surface& radial)
{
    const double base = frame.bottom() + 2 * kTickLength;
    radial.line(frame.originX(), base, frame.x(frame.precisionRange()), base);
    const std::vector<double> ticks = niceTicks(0, frame.precisionRange(), kTickCount);
    for (const double tick : ticks) {
        radial.line(frame.x(tick), base, frame.x(tick), base + kTickLength);
        radial.text(frame.x(tick), base + kTickLength + kLabelGap / 2, tickText(tick, stepOf(ticks)),
                    colors::kBlack, 0.5, 0);
    }
    radial.text(frame.x(frame.precisionRange() / 2), base + kTickLength + 4 * kLabelGap, "Precision (1/σ)",
                colors::kBlack, 0.5, 0);
}

// The slopes the age arc covers: those of the grains, of the synthetic mean and of the ±2.5 band
// at the right end, with a margin.
struct SlopeRange {
    double low = 0;
    double high = 0;
};

SlopeRange slopeRange(const std::vector<RadialPoint>& points, double meanSlope)
{
    // At least the slopes of the ±2.5 band at the most precise grain.
    double precision = 0;
    for (const RadialPoint& point : points)
        precision = std::max(precision, point.precision);
    SlopeRange range{-kSmallestEstimateRange / precision, kSmallestEstimateRange / precision};
    for (const RadialPoint& point : points) {
        range.low = std::min(range.low, point.estimate / point.precision);
        range.high = std::max(range.high, point.estimate / point.precision);
    }
    if (std::isfinite(meanSlope)) {
        range.low = std::min(range.low, meanSlope);
        range.high = std::max(range.high, meanSlope);
    }
    const double pad = kSlopePad * (range.high - range.low) + kSlopePad;
    range.low -= pad;
    range.high += pad;
    return range;
}

// The synthetic mean as a thick light blue line from the origin to the arc, when the arc reaches it.
void drawMeanLine(const RadialFrame& frame, const SlopeRange& range, double slope, Surface& radial)
{
    if (!(slope >= range.low && slope <= range.high))
        return;
    const auto end = frame.along(slope, frame.radius());
    radial.setDrawWidth(2);
    radial.line(frame.originX(), frame.originY(), end.first, end.second, qbColor(colors::kSynthetic));
    radial.setDrawWidth(1);
}

// The ages to mark on the arc, from its lower end up: round values of the 1-1.5-2-3-5-7 series
// spread evenly over the log-ratio scale, or, where the arc spans too few of them, evenly spaced
// round ages.
std::vector<RoundValue> arcAges(double low, double high, double centralAge, double LambdaD)
{
    std::vector<RoundValue> ages;
    for (int mark = 0; mark <= kArcMarks; ++mark) {
        const auto round = nearestRoundValue(ageOfSlope(low + (high - low) * mark / kArcMarks, centralAge, LambdaD));
        if (round && (ages.empty() || round->value > ages.back().value))
            ages.push_back(*round);
    }
    if (ages.size() >= kFewestArcMarks)
        return ages;
    ages.clear();
    const std::vector<double> ticks
        = niceTicks(ageOfSlope(low, centralAge, LambdaD), ageOfSlope(high, centralAge, LambdaD), kTickCount);
    for (const double tick : ticks)
        ages.push_back({tick, tickText(tick, stepOf(ticks))});
    return ages;
}

// The arc between two slopes with the round ages between them.
void drawAgeArc(const RadialFrame& frame, const SlopeRange& range, double centralAge, double LambdaD,
                Surface& radial)
{
    const double low = range.low;
    const double high = range.high;
    auto previous = frame.along(low, frame.radius());
    for (int segment = 1; segment <= kArcSegments; ++segment) {
        const auto next = frame.along(low + (high - low) * segment / kArcSegments, frame.radius());
        radial.line(previous.first, previous.second, next.first, next.second);
        previous = next;
    }
    std::optional<std::pair<double, double>> lastLabel;
    for (const RoundValue& age : arcAges(low, high, centralAge, LambdaD)) {
        const auto slope = slopeOfAge(age.value, centralAge, LambdaD);
        if (!slope || *slope < low || *slope > high)
            continue;
        // One label at least kLabelSpacing twips from the last, none down at the precision axis.
        const auto label = frame.along(*slope, frame.radius() + kTickLength + kLabelGap);
        if (label.second > frame.bottom()
            || (lastLabel && std::hypot(label.first - lastLabel->first, label.second - lastLabel->second) < kLabelSpacing))
            continue;
        lastLabel = label;
        const auto inner = frame.along(*slope, frame.radius());
        const auto outer = frame.along(*slope, frame.radius() + kTickLength);
        radial.line(inner.first, inner.second, outer.first, outer.second);
        radial.text(label.first, label.second, age.text, colors::kBlack, 0, 0.5);
    }
    radial.text(radial.width() - kLabelGap, frame.originY(), "Age (Ma)", colors::kBlack, 1, 0.5);
}

// Each fitted peak as a green line from the origin to the arc, or with `labels` its label inside
// the arc: its age and share, or "min." and its age for the minimum age. The labels go on last, over
// the points, so that they stay legible.
void drawPeaks(const RadialFrame& frame, const SlopeRange& range, const SamplePeaks& fitted, double centralAge,
               double LambdaD, bool labels, Surface& radial)
{
    const Rgb green = qbColor(kPeakColor);
    for (const AgePeak& peak : fitted.peaks) {
        const auto slope = slopeOfAge(peak.age, centralAge, LambdaD);
        if (!slope || *slope < range.low || *slope > range.high)
            continue;
        if (!labels) {
            const auto end = frame.along(*slope, frame.radius());
            radial.line(frame.originX(), frame.originY(), end.first, end.second, green);
            continue;
        }
        const auto label = frame.along(*slope, frame.radius() - kLabelGap);
        const std::string text = fitted.minimumAge()
            ? "min. " + formatMask(peak.age, "0.0") + " Ma"
            : formatMask(peak.age, "0.0") + " Ma (" + formatMask(100 * peak.proportion, "0") + " %)";
        radial.text(label.first, label.second, text, green, 1, 1);
    }
}

void drawTitles(const CentralAge& central, const std::optional<double>& syntheticMean, Surface& radial)
{
    const Rgb red = qbColor(colors::kMeasured);
    double top = kTitleTop;
    radial.text(kTitleLeft, top, "Central age " + formatMask(central.t, "0.0#") + " ± " + formatMask(central.se, "0.0#")
                + " Ma", red, 0, 0, 9);
    top += kTitleGap;
    radial.text(kTitleLeft, top, "Dispersion " + formatMask(100 * central.disp, "0.0") + " %", red, 0, 0, 9);
    if (syntheticMean)
        radial.text(kTitleLeft, top + kTitleGap, "Synthetic mean " + formatMask(*syntheticMean, "0.0#") + " Ma",
                    qbColor(colors::kSynthetic), 0, 0, 9);
}

}  // namespace

Surface makeRadialSurface()
{
    return Surface("radial", layout::radial);
}

void drawRadialPlot(std::span<const TrackCounts> grains, const std::optional<CentralAge>& central,
                    const std::optional<double>& syntheticMean, double LambdaD, Surface& radial,
                    const SamplePeaks* peaks)
{
    radial.cls();
    radial.setDrawWidth(1);
    // The plot's scale is the track-count ratio: an age table has a central age but no counts.
    if (!central || grains.empty()) {
        radial.text(radial.width() / 2, radial.height() / 2,
                    central ? "No track counts to plot for this sample" : "No central age for this sample",
                    colors::kBlack, 0.5, 0.5, 9);
        return;
    }
    const std::vector<RadialPoint> points = radialPoints(grains, centralLogRatio(central->eta));
    // NaN without a synthetic mean that has a place on the plot.
    const double meanSlope = syntheticMean ? slopeOfAge(*syntheticMean, central->t, LambdaD).value_or(NAN) : NAN;
    SlopeRange range = slopeRange(points, meanSlope);
    const RadialFrame frame(radial, points, std::max(-range.low, range.high));
    range.low = std::max(range.low, -frame.steepest());
    range.high = std::min(range.high, frame.steepest());

    drawTitles(*central, syntheticMean, radial);
    drawEstimateBar(frame, radial);
    drawPrecisionAxis(frame, radial);
    drawAgeArc(frame, range, central->t, LambdaD, radial);
    radial.line(frame.originX(), frame.originY(), frame.originX() + frame.radius(), frame.originY(),
                qbColor(colors::kMeasured));
    drawMeanLine(frame, range, meanSlope, radial);
    if (peaks)
        drawPeaks(frame, range, *peaks, central->t, LambdaD, false, radial);
    for (const RadialPoint& point : points)
        radial.circle(frame.x(point.precision), frame.y(point.estimate), kPointRadius, qbColor(colors::kMeasured));
    if (peaks)
        drawPeaks(frame, range, *peaks, central->t, LambdaD, true, radial);
}

}  // namespace kelvara
