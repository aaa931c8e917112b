/*
 * Draws a profile fit's posterior on the profile plot: the bundle of sampled profiles as thin
 * light lines, then each node's band with end marks at pen width 2. Ages map linearly from the age
 * axis to the picture width; a node's height is row 1 of profNode at its slot from nodesInUse.
 */
#include "plots/profile_posterior.h"

#include "model/nodes.h"
#include "plots/palette.h"

namespace kelvara {
namespace {

constexpr Rgb kBundleColor = rgb(190, 205, 235);
constexpr Rgb kBandColor = rgb(20, 40, 140);
// Half the height of a band's end marks, in twips.
constexpr double kEndMark = 60;

}  // namespace

void drawProfilePosterior(Surface& pictProf, const NodeArray& profNode, bool sevenLayers,
                          const ProfilePosterior& posterior)
{
    const AgeAxis& axis = posterior.axis;
    const auto slots = nodesInUse(sevenLayers);
    const double span = axis.old - axis.young;
    // A zero, negative or NaN span draws nothing, since xOf divides by it.
    if (!(span > 0))
        return;
    const auto xOf = [&](double age) { return (age - axis.young) / span * pictProf.width(); };
    const auto yOf = [&](std::size_t node) { return profNode[1][static_cast<std::size_t>(slots[node])]; };
    // Stops at the shorter of the curve and the slots, so extra values go unused.
    for (const auto& curve : posterior.curves)
        for (std::size_t node = 1; node < std::min(curve.size(), slots.size()); ++node)
            pictProf.line(xOf(curve[node - 1]), yOf(node - 1), xOf(curve[node]), yOf(node), kBundleColor);
    pictProf.setDrawWidth(2);
    for (std::size_t node = 0; node < std::min(posterior.nodeBands.size(), slots.size()); ++node) {
        const Band& band = posterior.nodeBands[node];
        const double y = yOf(node);
        pictProf.line(xOf(band.lo), y, xOf(band.hi), y, kBandColor);
        for (const double age : {band.lo, band.hi})
            pictProf.line(xOf(age), y - kEndMark, xOf(age), y + kEndMark, kBandColor);
    }
    // Restores pen 1 for later drawing on the picture.
    pictProf.setDrawWidth(1);
}

}  // namespace kelvara
