// Edit ▸ Undo and Redo, and the unsaved changes of the scenario.
#include <algorithm>

#include "app/main_form.h"
#include "app/scenario.h"
#include "app/track_count_actions.h"
#include "data/load_messages.h"

namespace kelvara {
namespace {

const char* const kUnsavedChangesQuestion = "The scenario has changed since it was last saved. Save the changes?";

}  // namespace

// A user's event starts: the document as it stands, to be kept as an undo step if the event
// changes what a scenario holds. A press on a plot ends only with its release (one step per
// drag); a press without one ends where the next event starts.
void MainForm::beginEdit()
{
    endEdit();
    m_edit = EditStart{documentState(), scenarioOf(*this), {}};
}

void MainForm::endEdit()
{
    if (!m_edit)
        return;
    if (scenarioOf(*this) != m_edit->scenario)
        m_history.record(std::move(m_edit->state));
    m_edit.reset();
    showEditMenu();
}

void MainForm::undo()
{
    endEdit();
    if (std::optional<DocumentState> previous = m_history.undo(documentState()))
        restoreDocument(std::move(*previous));
    showEditMenu();
}

void MainForm::redo()
{
    endEdit();
    if (std::optional<DocumentState> next = m_history.redo(documentState()))
        restoreDocument(std::move(*next));
    showEditMenu();
}

DocumentState MainForm::documentState() const
{
    DocumentState state{workspace, {}, m_savedScenario, plotsWithoutRing(), labels, {}};
    for (const char* box : kScenarioBoxes)
        state.boxes[box] = controls.at(box).text;
    for (const char* name : kEditSwitchedControls)
        state.switchedControls[name] = controls.at(name);
    return state;
}

// Puts a state of the document back as it was shown: nothing is computed again, so that a drawn
// selection and its errors, and every picture and caption, come back as they were.
void MainForm::restoreDocument(DocumentState state)
{
    // Where the program and its lists live belongs to the session, not to the document.
    state.workspace.AppPath = workspace.AppPath;
    state.workspace.RecentFilesPath = workspace.RecentFilesPath;
    workspace = std::move(state.workspace);
    m_savedScenario = std::move(state.saved);
    for (auto& [name, label] : state.labels) {
        Label& shown = labels.at(name);
        if (std::find(kEditSwitchedLabels.begin(), kEditSwitchedLabels.end(), name) == kEditSwitchedLabels.end()) {
            label.visible = shown.visible;
            label.enabled = shown.enabled;
        }
        shown = std::move(label);
    }
    for (auto& [name, control] : state.switchedControls) {
        control.visible = controls.at(name).visible;
        controls.at(name) = std::move(control);
        enableBandInputs(name, controls.at(name).checked);
    }
    enableEnvelope();
    for (const auto& [box, text] : state.boxes)
        controls.at(box).text = text;
    for (const auto& [box, text] : state.boxes)
        followTrackCountText(*this, box);
    checkResolution(menus, workspace.model.sevenLayers);
    plots = std::move(state.plots);
    m_ring.reset();
    for (const char* plot : {"pictElev", "pictProf"})
        ringHoveredNode(plot);
    refreshTrackCountOutputs(*this);
    windows.workspaceChanged();
}

// Undo is there as soon as an event under way has changed something.
void MainForm::showEditMenu()
{
    const bool changing = m_edit && scenarioOf(*this) != m_edit->scenario;
    enableEditItems(menus, m_history.canUndo() || changing, m_history.canRedo() && !changing);
}

bool MainForm::unsavedChanges() const
{
    return scenarioOf(*this) != m_savedScenario;
}

void MainForm::markSaved()
{
    Scenario saved = scenarioOf(*this);
    // The states of this document now compare with the saved file; an earlier scenario's do not.
    const auto mark = [&](DocumentState& state) {
        if (state.saved == m_savedScenario)
            state.saved = saved;
    };
    m_history.changeEach(mark);
    if (m_edit)
        mark(m_edit->state);
    m_savedScenario = std::move(saved);
}

void MainForm::markOpened()
{
    m_savedScenario = scenarioOf(*this);
}

bool MainForm::confirmLeavingChanges()
{
    if (!unsavedChanges())
        return true;
    switch (host.askToSave({kUnsavedChangesQuestion, kProgramTitle, MessageIcon::None})) {
    case SaveAnswer::Save:
        return saveScenarioItem();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

}  // namespace kelvara
