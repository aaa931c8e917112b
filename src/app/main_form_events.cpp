/*
 * Routes the main window's pointer presses, check boxes, text boxes, buttons and Options dialog to
 * the workspace, then recalculates the plots from the chain step that each change touches.
 * setChecked, setText and press act only on an existing, enabled and visible control of the
 * matching kind, and return false otherwise. Checking or unchecking a band box, or changing the
 * text of one of its two fields, drops any kept envelope. Presses, typing and the options OK each
 * begin an edit with beginEdit, so each becomes its own undo step.
 */
#include <array>
#include <cmath>

#include "app/main_form.h"
#include "app/track_count_actions.h"
#include "model/degradation.h"
#include "model/working_set.h"
#include "platform/numbers.h"

namespace kelvara {

// Each press opens a new edit before anything changes, and the Edit menu is refreshed after the
// press is handled.
void MainForm::mouseDown(const std::string& target, double x, double y, int button)
{
    beginEdit();
    handlePress(target, x, y, button);
    showEditMenu();
}

void MainForm::handlePress(const std::string& target, double x, double y, int button)
{
    notePress(target, x, y, button);
    // Any press on the elevation plot enables both band boxes and hides the click hint and the
    // profile popups, whichever button was used.
    if (target == "pictElev") {
        enable("chkRandom", true);
        enable("chkAddErr", true);
        for (const char* name : {"lblClickHere", "lblJustAge", "lblJustElev"})
            labels.at(name).visible = false;
        // Button 2 opens Options; button 1 moves a node and recalculates from the elevation step.
        if (button == 2) {
            openOptions();
        } else if (button == 1) {
            workspace.applyElevationClick(x, y);
            recalculateFrom(ChainStep::Elevation);
        }
    } else if (target == "pictProf") {
        if (button == 2) {
            openOptions();
        } else if (button == 1) {
            workspace.applyProfileClick(x, y);
            labels.at("lblClickHere").visible = false;
            recalculateFrom(ChainStep::Profile);
            showProfilePopups();
        }
    } else if ((target == "pictDist" || target == "form") && button == 2) {
        openOptions();
    }
}

// The age and elevation of the click, or of the node where the clamp put it instead.
void MainForm::showProfilePopups()
{
    // The popups start from the click. If nodeUnder finds a node whose stored x differs from the
    // click's x, that node's coordinates are shown instead.
    double x = workspace.model.ProfClickX;
    double y = workspace.model.ProfClickY;
    if (const auto node = nodeUnder("pictProf", y); node && workspace.model.ProfNode[0][static_cast<std::size_t>(*node)] != x) {
        x = workspace.model.ProfNode[0][static_cast<std::size_t>(*node)];
        y = workspace.model.ProfNode[1][static_cast<std::size_t>(*node)];
    }
    const double width = plots.surfaces.pictProf.width();
    const double height = plots.surfaces.pictProf.height();
    const AgeAxis ages = workspace.ageAxis();
    // The top of the elevation scale is read back from the lblMAXelev2 caption.
    const double maxElev = captionValue("lblMAXelev2");
    // Ages run linearly across the width. For example, with young 0, old 100 and x 250 on a width
    // of 1000, the caption is floor(25) = 25 Ma.
    setCaption("lblJustAge", plainText(std::floor(ages.young + (ages.old - ages.young) * x / width)) + " Ma");
    // Elevation is counted down from the top. With maxElev 3000 and y 100 on a height of 1000, the
    // caption is 3000 − floor(300) = 2700 m.
    setCaption("lblJustElev", plainText(maxElev - std::floor(maxElev * y / height)) + " m");
    labels.at("lblJustAge").visible = true;
    labels.at("lblJustElev").visible = true;
}

void MainForm::formClick()
{
    labels.at("lblJustAge").visible = false;
    labels.at("lblJustElev").visible = false;
}

// Returns true even when the box already has the requested state. In that case checkBandBox is not
// called, so nothing else happens.
bool MainForm::setChecked(const std::string& name, bool checked)
{
    const auto found = controls.find(name);
    if (found == controls.end() || found->second.kind != ControlKind::CheckBox || !found->second.enabled
        || !found->second.visible)
        return false;
    if (found->second.checked != checked) {
        found->second.checked = checked;
        checkBandBox(name, checked);
    }
    return true;
}

// Any box other than chkRandom enables or disables the error inputs.
void MainForm::enableBandInputs(const std::string& box, bool checked)
{
    static const std::array<const char*, 3> selection{"cmdSelRand", "txtNrandSel", "lblRizsa(26)"};
    static const std::array<const char*, 3> error{"cmdCalcOne", "txtExtrPois", "lblRizsa(25)"};
    for (const char* name : box == "chkRandom" ? selection : error)
        enable(name, checked);
}

// The envelope is dropped before enableEnvelope reads the boxes. Unchecking restores the
// representative working set and redraws the bars. Checking leaves the working set alone until
// cmdSelRand or cmdCalcOne is pressed.
void MainForm::checkBandBox(const std::string& box, bool checked)
{
    enableBandInputs(box, checked);
    clearEnvelope();
    enableEnvelope();
    if (checked)
        return;
    workspace.useRepresentativeWorkingSet();
    recalculateFrom(ChainStep::Bars);
}

bool MainForm::setText(const std::string& name, const std::string& text)
{
    const auto found = controls.find(name);
    if (found == controls.end() || found->second.kind != ControlKind::TextBox || !found->second.enabled
        || !found->second.visible)
        return false;
    // Typing into a box is one undo step until another event starts.
    if (!m_edit || m_edit->typingIn != name) {
        beginEdit();
        m_edit->typingIn = name;
    }
    // Only the two band fields invalidate the envelope, and only when their text actually changes.
    if (found->second.text != text && (name == "txtNrandSel" || name == "txtExtrPois"))
        clearEnvelope();
    found->second.text = text;
    // followTrackCountText runs after the new text is stored.
    followTrackCountText(*this, name);
    showEditMenu();
    return true;
}

// Returns true for every enabled, visible button, including ones with no branch below.
bool MainForm::press(const std::string& name)
{
    const auto found = controls.find(name);
    if (found == controls.end() || found->second.kind != ControlKind::Button || !found->second.enabled
        || !found->second.visible)
        return false;
    // The button hides itself once pressed, so press refuses it afterwards.
    if (name == "cmdAddNoise") {
        windowHeight = layout::kWindowHeightWithBand;
        found->second.visible = false;
    } else if (name == "cmdSelRand") {
        // With "Add error" checked too, the drawn grains get their errors at once, as in one
        // run of the envelope.
        if (const auto degradation = bandDegradation(true, controls.at("chkAddErr").checked)) {
            workspace.degradeWorkingSet(*degradation);
            recalculateFrom(ChainStep::Bars);
        }
    } else if (name == "cmdCalcOne") {
        // Passing false for selection means the selection-size field is not read or validated.
        if (const auto degradation = bandDegradation(false, true)) {
            workspace.degradeWorkingSet(*degradation);
            recalculateFrom(ChainStep::Bars);
        }
    } else if (name == "Command2") {
        calculateEnvelope();
    } else if (name == "cmdSimulate") {
        simulateTrackCountSample(*this);
    } else if (name == "cmdSaveSim") {
        saveSimulatedSample(*this);
    }
    return true;
}

void MainForm::openOptions()
{
    // The three switches are passed as bools, true only when a switch equals 1.
    options.activate(caption("lblMAXelev"), caption("lblFTold"), caption("lblFTyoung"), workspace.settings.BarWidth,
                     workspace.switches.ShowFreqDist == 1, workspace.switches.ShowHorizLines == 1,
                     workspace.switches.ShowMeasuredBars == 1);
}

// Does nothing while the Options form is hidden. Otherwise the outcome is handled inside one edit
// in a fixed order: beep, then message, then applying the values.
void MainForm::pressOptionsOk()
{
    if (!options.visible())
        return;
    beginEdit();
    const OptionsForm::OkOutcome outcome = options.pressOk();
    if (outcome.beep)
        host.beep();
    if (outcome.message)
        host.showMessage(*outcome.message);
    if (outcome.applied)
        applyOptions(*outcome.applied);
    endEdit();
}

void MainForm::pressOptionsCancel()
{
    options.pressCancel();
}

void MainForm::applyOptions(const OptionsApplied& applied)
{
    workspace.applyOptions(applied);
    // The axis captions and scales are redrawn before the chain is recalculated from the elevation
    // step.
    showAxisCaptions();
    drawElevationScales(workspace, plots);
    recalculateFrom(ChainStep::Elevation);
}

}  // namespace kelvara
