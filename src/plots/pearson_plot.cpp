/*
 * Draws the Pearson plot: the beta1/beta2 background, the envelope cloud, then up to three sample
 * points. Each point is mapped from skewness and kurtosis to beta1 and beta2 and then to surface
 * coordinates by the Rethati mapping. The points that were drawn are returned.
 */
#include "plots/pearson_plot.h"

#include <cmath>

#include "plots/envelope_plot.h"
#include "plots/pearson_background.h"

namespace kelvara {
namespace {

constexpr double kPointRadius = 50;
// A pen this wide fills the circle of the point; the thin one leaves a ring.
constexpr int kDotPen = 5;
constexpr int kRingPen = 2;

std::optional<PearsonPoint> drawPoint(Surface& pictRethati, const std::optional<PearsonSample>& sample, int color,
                                      const RethatiMapping& mapping)
{
    // A missing sample, or one whose mapped position is not finite, draws nothing and gives no
    // point.
    if (!sample)
        return std::nullopt;
    const PearsonPoint point
        = pearsonPoint(sample->skewness, sample->kurtosis, pictRethati.width(), pictRethati.height(), mapping);
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    // beta1 = skewness² loses the sign, so negative skewness is shown as a ring and zero or
    // positive skewness as a filled dot.
    pictRethati.setDrawWidth(sample->skewness < 0 ? kRingPen : kDotPen);
    pictRethati.circle(point.x, point.y, kPointRadius, qbColor(color));
    // Later drawing on the surface expects width 1 again.
    pictRethati.setDrawWidth(1);
    return point;
}

}  // namespace

PearsonPoint pearsonPoint(double skewness, double kurtosis, double width, double height,
                          const RethatiMapping& mapping)
{
    PearsonPoint point{};
    point.beta1 = skewness * skewness;
    // beta2 is kurtosis + 3, and the y term uses beta2 - 1, so beta2 = 1 sits at RethatiY0 of the
    // height. Example: skewness -1, kurtosis 0 gives beta1 1, beta2 3.
    point.beta2 = kurtosis + 3;
    point.x = width * (mapping.RethatiX0 + mapping.RethatiXk * point.beta1);
    point.y = height * (mapping.RethatiY0 + mapping.RethatiYk * (point.beta2 - 1));
    return point;
}

PearsonPoints RETHATIplot(Surface& pictRethati, const std::optional<PearsonSample>& synthetic,
                          const std::optional<PearsonSample>& measured, const RethatiMapping& mapping,
                          std::span<const RunMoments> cloud, const std::optional<PearsonSample>& simulated)
{
    pictRethati.cls();
    drawPearsonBackground(pictRethati, mapping);
    drawPearsonCloud(pictRethati, cloud, mapping);
    PearsonPoints points;
    // The drawing order sets the stacking, so the simulated point is drawn last, on top.
    points.synthetic = drawPoint(pictRethati, synthetic, colors::kSynthetic, mapping);
    points.measured = drawPoint(pictRethati, measured, colors::kMeasured, mapping);
    points.simulated = drawPoint(pictRethati, simulated, colors::kSimulated, mapping);
    return points;
}

}  // namespace kelvara
