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
class TrackCountPanel {
public:
    // Shows the panel, or hides it again; true when it is shown from now on.
    bool toggle() { return m_shown = !m_shown; }
    // A newly counted sample and its statistics replace the last one.
    void keep(MeasuredData sample, MeasuredStatistics statistics)
    {
        m_sample = std::move(sample);
        m_statistics = std::move(statistics);
    }

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] const std::optional<MeasuredData>& sample() const { return m_sample; }
    [[nodiscard]] const MeasuredStatistics& statistics() const { return m_statistics; }

private:
    bool m_shown = false;
    std::optional<MeasuredData> m_sample;
    MeasuredStatistics m_statistics;
};

// The panel's input boxes beside its captions, its buttons, the simulated sample's statistics
// column left of it and the outcome line Label11, at their places on the window.
void addTrackCountControls(ControlMap& controls, LabelMap& labels);

}  // namespace kelvara
