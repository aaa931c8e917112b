#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/envelope.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "plots/surface.h"

namespace kelvara {

// What a fit adds to a curve's plot over the nodes in use, bottom to top: the 5–95 % posterior
// band of each node and a bundle of curves drawn from the posterior (profile ages in Ma, elevation
// nodes in percent of the elevation axis).
struct CurvePosterior {
    std::vector<Band> nodeBands;
    std::vector<std::vector<double>> curves;
};

// A bedrock sample on the profile plot: its height as a share of the elevation axis and its age
// with standard error (Ma).
struct BedrockPoint {
    double elevationShare = 0;
    double age = 0;
    double ageSe = 0;
};

// What the profile plot shows behind the profile besides its guides, on the age axis it shows.
struct ProfileOverlay {
    AgeAxis axis;
    std::optional<CurvePosterior> posterior;
    std::vector<BedrockPoint> bedrock;

    [[nodiscard]] bool empty() const { return !posterior && bedrock.empty(); }
};

// The overlay's colours, which the exported figure's legend explains.
inline constexpr Rgb kBundleColor = rgb(190, 205, 235);
inline constexpr Rgb kBandColor = rgb(20, 40, 140);
inline constexpr Rgb kBedrockColor = rgb(150, 60, 0);

// Draws the bundle as thin light lines, each node's band as a bar across its level with end
// marks, and each bedrock sample as a ring with a bar of ± one standard error; what lies off the
// plot is clipped by the picture.
void drawProfileOverlay(Surface& pictProf, const NodeArray& profNode, bool sevenLayers, const ProfileOverlay& overlay);

// The same bundle and bands for an elevation curve the fit moved, drawn over the elevation plot.
void drawElevationPosterior(Surface& pictElev, const NodeArray& elevNode, bool sevenLayers,
                            const CurvePosterior& posterior);

}  // namespace kelvara
