/*
 * Draws a fit's overlay on the profile and elevation plots. drawPosterior serves both: each node's
 * height comes from row 1 of the node array at its slot from nodesInUse, and x comes from the
 * caller's mapping (ages on the age axis, or percent of width). drawProfileOverlay adds the
 * bedrock samples after the posterior, so they lie on top.
 */
#include "plots/profile_overlay.h"

#include <algorithm>

#include "model/nodes.h"
#include "plots/palette.h"

namespace kelvara {
namespace {

// Half the height of a band's end marks and the radius of a sample's ring, in twips.
constexpr double kEndMark = 60;
constexpr double kSampleRadius = 45;

// The bundle and bands of a curve's nodes, values placed across the plot by xOf and each node at
// its own height.
void drawPosterior(Surface& plot, const NodeArray& curveNodes, std::span<const int> slots,
                   const CurvePosterior& posterior, const auto& xOf)
{
    // The fit's node i is the array's slot slots[i]; its y is row 1 of that slot.
    const auto yOf = [&](std::size_t node) { return curveNodes[1][static_cast<std::size_t>(slots[node])]; };
    // Each curve is a polyline through consecutive nodes, stopping at the shorter of the curve and
    // the slots; a curve with fewer than two values draws nothing.
    for (const auto& curve : posterior.curves)
        for (std::size_t node = 1; node < std::min(curve.size(), slots.size()); ++node)
            plot.line(xOf(curve[node - 1]), yOf(node - 1), xOf(curve[node]), yOf(node), kBundleColor);
    // Bands come after the bundle and with pen 2, so they stand out above the thin lines.
    plot.setDrawWidth(2);
    for (std::size_t node = 0; node < std::min(posterior.nodeBands.size(), slots.size()); ++node) {
        const Band& band = posterior.nodeBands[node];
        const double y = yOf(node);
        plot.line(xOf(band.lo), y, xOf(band.hi), y, kBandColor);
        for (const double end : {band.lo, band.hi})
            plot.line(xOf(end), y - kEndMark, xOf(end), y + kEndMark, kBandColor);
    }
    plot.setDrawWidth(1);
}

}  // namespace

void drawProfileOverlay(Surface& pictProf, const NodeArray& profNode, bool sevenLayers, const ProfileOverlay& overlay)
{
    const double span = overlay.axis.old - overlay.axis.young;
    // A zero, negative or NaN span skips the whole overlay, since xOf divides by it.
    if (!(span > 0))
        return;
    // With young 0, old 50 and a width of 5000, age 10 maps to 1000 twips.
    const auto xOf = [&](double age) { return (age - overlay.axis.young) / span * pictProf.width(); };
    if (overlay.posterior)
        drawPosterior(pictProf, profNode, nodesInUse(sevenLayers), *overlay.posterior, xOf);
    for (const BedrockPoint& sample : overlay.bedrock) {
        // A share of 0 is the bottom edge (y = height) and 1 is the top (y = 0).
        const double y = (1 - sample.elevationShare) * pictProf.height();
        pictProf.line(xOf(sample.age - sample.ageSe), y, xOf(sample.age + sample.ageSe), y, kBedrockColor);
        pictProf.circle(xOf(sample.age), y, kSampleRadius, kBedrockColor);
    }
}

void drawElevationPosterior(Surface& pictElev, const NodeArray& elevNode, bool sevenLayers,
                            const CurvePosterior& posterior)
{
    const double width = pictElev.width();
    // Percent 0..100 spans the width: 25 % of 6000 twips is 1500.
    drawPosterior(pictElev, elevNode, nodesInUse(sevenLayers), posterior,
                  [width](double percent) { return percent / 100 * width; });
}

}  // namespace kelvara
