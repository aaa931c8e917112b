#pragma once

#include <span>

#include "elevation/hypsometry.h"
#include "model/synthesis_model.h"
#include "plots/click_bands.h"
#include "plots/display_switches.h"
#include "plots/profile_overlay.h"
#include "plots/surface.h"

namespace kelvara {

// The bands of the elevation plot's clicks in the given resolution, tested from the top.
[[nodiscard]] std::span<const ClickBand> elevationBands(bool sevenLayers);

// The click step of the elevation plot: moves the node of the elevation curve whose band holds
// ElevClickY to ElevClickX, then holds the node's new x between its neighbours in use (lower
// limit first). The click stays remembered and is applied again by every redraw.
void moveNodeToElevationClick(SynthesisModel& model, double pictElevHeight);

// Draws the elevation plot from scratch: guide lines when ShowHorizLines is 1, a fit's posterior
// of the curve when given, the elevation curve, its frequency curve when ShowFreqDist is 1 (after
// the equal-x correction, which moves the upper node of a segment without width one twip to the
// right and keeps it there), and the hypsometry of the elevation file.
void drawElevationPlot(SynthesisModel& model, const Hypsometry& hypsometry, const DisplaySwitches& switches,
                       Surface& pictElev, const CurvePosterior* posterior = nullptr);

// Redraw_Elev without the next step of the chain: the click step, then the drawing.
void Redraw_Elev(SynthesisModel& model, const Hypsometry& hypsometry, const DisplaySwitches& switches,
                 Surface& pictElev, const CurvePosterior* posterior = nullptr);

// The green curves of the elevation file: the running sum with DrawWidth 2 and, when
// ShowFreqDist is 1, the frequencies with DrawWidth 1. A single row draws nothing.
void drawHypsometry(const Hypsometry& hypsometry, int ShowFreqDist, Surface& pictElev);

// The plain area hypsometry of a catchment whose curve is weighted (by erosion or fertility), for
// comparison with the weighted one: its running sum as a thin dark green line.
void drawAreaHypsometry(const Hypsometry& hypsometry, Surface& pictElev);

}  // namespace kelvara
