#pragma once

#include "plots/profile_overlay.h"
#include <span>

#include "model/synthesis_model.h"
#include "plots/click_bands.h"
#include "plots/display_switches.h"
#include "plots/surface.h"

namespace kelvara {

// The screen density the core computes pen widths for.
inline constexpr double kReferenceTwipsPerPixel = 15;

// The bands of the profile plot's clicks in the given resolution, tested from the top.
[[nodiscard]] std::span<const ClickBand> profileBands(bool sevenLayers);

// The click step of the profile plot: moves the profile node whose band holds ProfClickY to
// ProfClickX, held between its neighbours in use. Both limits are tested against the click x,
// the upper one second. The click stays remembered and is applied again by every redraw.
void moveNodeToProfileClick(SynthesisModel& model, double pictProfHeight);

// Draws the profile plot from scratch: the grey edge bands for the parts of the elevation axis
// outside the source area (from the bottom and top node of the elevation curve on a picture
// pictElevWidth wide), the guide lines when ShowHorizLines is 1, the overlay (a fit's posterior,
// bedrock samples) when there is one, and the profile over it.
void drawProfilePlot(const SynthesisModel& model, const DisplaySwitches& switches, double pictElevWidth,
                     double twipsPerPixel, Surface& pictProf, const ProfileOverlay* overlay = nullptr);

// Redraw_Profile without the next step of the chain: the click step, then the drawing.
void Redraw_Profile(SynthesisModel& model, const DisplaySwitches& switches, double pictElevWidth,
                    Surface& pictProf, double twipsPerPixel = kReferenceTwipsPerPixel,
                    const ProfileOverlay* overlay = nullptr);

}  // namespace kelvara
