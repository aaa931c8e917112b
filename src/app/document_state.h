#pragma once

#include <array>
#include <map>
#include <string>

#include "app/controls.h"
#include "app/scenario_fields.h"
#include "app/synthesis_pipeline.h"
#include "app/workspace.h"

namespace kelvara {

// One state of the window's document, as Edit ▸ Undo and Redo keep it: everything a scenario file
// holds and what the window shows beside it, so that putting a state back shows exactly what it
// showed.
struct DocumentState {
    // The model, the samples, the files, the axes and switches, the working set, the envelope,
    // the kept fit and the catchment.
    Workspace workspace;
    // The texts typed into the scenario's boxes (kScenarioBoxes), by control name.
    std::map<std::string, std::string> boxes;
    // The scenario as last saved or opened: undoing an Open Scenario goes back to the earlier one's.
    Scenario saved;
    // The window's pictures and captions as they were shown. They are kept rather than drawn
    // again, because not every state shows a drawing of its model: the start-up window shows the
    // first curves in its own way.
    MainPlots plots;
    LabelMap labels;
    // The controls that edits switch beside the document (kEditSwitchedControls), by name.
    ControlMap switchedControls;
};

// The band's check boxes, which the first click on the elevation plot enables and whose checks
// decide what the working set is drawn from; the hint and the pop-ups a click shows or hides.
// What shows or hides a part of the window (the noise band, the track-count panel) is no edit's:
// the other labels keep whether they show and are enabled.
inline constexpr std::array<const char*, 2> kEditSwitchedControls{"chkRandom", "chkAddErr"};
inline constexpr std::array<const char*, 3> kEditSwitchedLabels{"lblClickHere", "lblJustAge", "lblJustElev"};

}  // namespace kelvara
