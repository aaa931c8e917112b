#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/main_form.h"
#include "data/track_simulation.h"
#include "plots/pearson_plot.h"

namespace kelvara {

// The track-count simulation of the main window. Its inputs are the panel's boxes; "Age [Ma]:"
// (Text1) is not an input but shows the mean of the synthetic ages the crystals' ages are drawn
// from. The lower band's "V. C. of Area [%]:" (Text4) and "V. C. of U [%]:" (Text6) are the
// panel's "V. C. of Grid Number:" and "Var. Coef. of Uranium:" seen from the band: one value in
// two places. "Average Ns:" (Text2) and "Ns/Ni:" (Text3) show the expected counts of the inputs
// (countsOverview). All of them keep their start texts and states until the panel is first shown.

// "Analysis" ▸ "Track-Count Simulation": shows the panel (the window grows to it, the menu item
// is checked) or hides it again (the window returns to its height without the panel).
void toggleTrackCountPanel(MainForm& form);

// "Simulate": counts a sample of the synthetic ages with the window's generator and shows it as
// a third statistics column and a third point on the Pearson plot. Inputs that are not numbers
// or that checkTrackCountModel refuses give a message and change nothing.
void simulateTrackCountSample(MainForm& form);

// "Save simulated sample": a CL data file of the version-3.3 layout, through the save dialog.
void saveSimulatedSample(MainForm& form);

// The user typed into one of the boxes while the panel is shown: its twin in the other place
// follows, and the band's expected counts are shown again for inputs that can be simulated.
void followTrackCountText(MainForm& form, const std::string& box);

// The outputs that follow the synthesis while the panel is shown: the synthetic mean age and the
// expected counts.
void refreshTrackCountOutputs(MainForm& form);

// The panel's inputs from the boxes, or the message that refuses a box that holds no number.
[[nodiscard]] std::variant<TrackCountModel, Message> trackCountInputs(const MainForm& form);

// The simulated sample on the Pearson plot while the panel is shown and its moments are defined.
[[nodiscard]] std::optional<PearsonSample> simulatedPearsonSample(const MainForm& form);

}  // namespace kelvara
