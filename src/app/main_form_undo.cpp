// Edit ▸ Undo and Redo, and the unsaved changes of the scenario.
#include "app/main_form.h"
#include "app/scenario.h"
#include "data/load_messages.h"
#include "platform/utf8_text.h"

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
    m_edit = EditStart{workspace, scenarioOf(*this)};
}

void MainForm::endEdit()
{
    if (!m_edit)
        return;
    if (scenarioOf(*this) != m_edit->scenario)
        m_history.record(std::move(m_edit->workspace));
    m_edit.reset();
    showEditMenu();
}

void MainForm::undo()
{
    endEdit();
    if (std::optional<Workspace> previous = m_history.undo(workspace))
        restoreWorkspace(std::move(*previous));
    showEditMenu();
}

void MainForm::redo()
{
    endEdit();
    if (std::optional<Workspace> next = m_history.redo(workspace))
        restoreWorkspace(std::move(*next));
    showEditMenu();
}

// Puts a state of the document back and shows it as a load or a reopened scenario would.
void MainForm::restoreWorkspace(Workspace state)
{
    // Where the program and its lists live belongs to the session, not to the document.
    state.AppPath = workspace.AppPath;
    state.RecentFilesPath = workspace.RecentFilesPath;
    workspace = std::move(state);
    checkResolution(menus, workspace.model.sevenLayers);
    setCaption("lblELEVfile", workspace.elevation.fileTitle);
    if (!workspace.files.data.empty())
        setCaption("lblDATfile", displayText(workspace.files.data));
    showMeasuredStatistics();
    // Draws the scale bars and every plot from the restored state.
    redrawModel();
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
