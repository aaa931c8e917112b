#pragma once

#include "model/layout.h"
#include "plots/surface.h"

namespace kelvara {

// Where the main window puts its pictures once it has loaded: the plots at their design places,
// the narrow scale bars aligned with their plots (the vertical ones 100 twips wide).
struct PlotPlaces {
    Geometry pictElev;
    Geometry pictElevHoriBar;
    Geometry pictProf;
    Geometry pictProfVert;
    Geometry pictDist;
    Geometry pictVertBar;
    Geometry pictRethati;
};

[[nodiscard]] PlotPlaces loadedPlotPlaces();

// Every picture of the main window as a surface, set up as the window's load handler leaves
// them: pictDist and pictVertBar count upwards from their bottom edge, the scale bars have a
// light yellow background.
struct PlotSurfaces {
    Surface pictElev;
    Surface pictElevHoriBar;
    Surface pictProf;
    Surface pictProfVert;
    Surface pictDist;
    Surface pictVertBar;
    Surface pictRethati;
};

[[nodiscard]] PlotSurfaces makePlotSurfaces();

}  // namespace kelvara
