#pragma once

#include <optional>

#include "app/controls.h"
#include "data/measured_data.h"
#include "data/measured_statistics.h"

namespace kelvara {

// The panel "Computing synthetic single grain age distribution" lies below the window's lower
// band; while it is shown the window is this tall (twips), so that the panel and the area left of
// it, with the simulated sample's statistics, its buttons and its outcome line, are in view.
inline constexpr double kWindowHeightWithTrackPanel = 11420;

// What the track-count simulation keeps: whether the panel is shown (the menu item checked) and
// the last simulated sample with its statistics. The sample stays as it was counted when the
// model or the measured sample changes later; a new simulation replaces it.
struct TrackCountPanel {
    bool shown = false;
    std::optional<MeasuredData> sample;
    MeasuredStatistics statistics;
};

// The panel's input boxes beside its captions, its buttons, the simulated sample's statistics
// column left of it and the outcome line Label11, at their places on the window.
void addTrackCountControls(ControlMap& controls, LabelMap& labels);

}  // namespace kelvara
