// The Catchment menu: a DEM with its outline or outlet, weights and bedrock ages; its curve as the
// model's; the profile its bedrock ages give.
#include "app/main_form.h"
#include "data/load_messages.h"

namespace kelvara {
namespace {

constexpr const char* kCatchmentTitle = "Load Catchment";

// Every catchment message carries the "Load Catchment" title. The icon defaults to exclamation,
// while notes after a success pass MessageIcon::None.
Message catchmentMessage(const std::string& text, MessageIcon icon = MessageIcon::Exclamation)
{
    return Message{text, kCatchmentTitle, icon};
}

// Paragraphs of notes, one per line of the message box.
std::string joined(const std::vector<std::string>& notes)
{
    // Each note is prefixed with "\r", so the first one also starts on a new line after the
    // heading.
    std::string text;
    for (const std::string& note : notes)
        text += "\r" + note;
    return text;
}

}  // namespace

std::optional<CatchmentInputs> MainForm::pressCatchmentOk()
{
    auto inputs = catchmentDialog.pressOk();
    // pressOk gives either a refusal or the inputs. A refusal is shown here and nothing is
    // returned, so runCatchmentLoad skips the load.
    if (const auto* refusal = std::get_if<Message>(&inputs)) {
        host.showMessage(*refusal);
        return std::nullopt;
    }
    return std::get<CatchmentInputs>(std::move(inputs));
}

bool MainForm::showCatchment(Result<LoadedCatchment> loaded)
{
    // A failed load opens no undo step and changes nothing; its reason is added to the message.
    if (!loaded) {
        host.showMessage(withReason(catchmentMessage("The catchment could not be loaded."), loaded.error()));
        return false;
    }
    // beginEdit and endEdit enclose the placement and the full redraw, so the whole load is one
    // undo step. The notes are shown only after it closes.
    beginEdit();
    placeCatchment(std::make_shared<const LoadedCatchment>(std::move(loaded.value())));
    showAxisCaptions();
    drawElevationScales(workspace, plots);
    recalculateFrom(ChainStep::Elevation);
    endEdit();
    const Catchment& catchment = workspace.catchment()->catchment;
    // The catchment's warnings come first, then its curve's notices.
    std::vector<std::string> notes = catchment.warnings;
    notes.insert(notes.end(), catchment.curve.notices.begin(), catchment.curve.notices.end());
    if (!notes.empty())
        host.showMessage(catchmentMessage("The catchment is loaded, with these notes:" + joined(notes),
                                          MessageIcon::None));
    return true;
}

void MainForm::placeCatchment(std::shared_ptr<const LoadedCatchment> catchment)
{
    workspace.replaceCatchment(std::move(catchment));
    // The label is set after replaceCatchment, so it shows the elevation title as the workspace
    // holds it after the replacement.
    setCaption("lblELEVfile", workspace.elevation.fileTitle);
}

void MainForm::runCatchmentLoad()
{
    if (auto inputs = pressCatchmentOk())
        showCatchment(loadCatchmentInputs(*inputs));
}

// A command of the Catchment menu that needs a loaded catchment: false after the message when
// there is none.
bool MainForm::haveCatchment()
{
    if (workspace.catchment())
        return true;
    host.showMessage(catchmentMessage("Load a catchment first (Catchment > Load Catchment)."));
    return false;
}

void MainForm::useCatchmentCurve()
{
    if (!haveCatchment())
        return;
    // The model's curve now comes from the catchment, so the "click here" hint is hidden, and the
    // scales and the chain are redrawn from the Elevation step.
    workspace.useCatchmentCurve();
    labels.at("lblClickHere").visible = false;
    showAxisCaptions();
    drawElevationScales(workspace, plots);
    recalculateFrom(ChainStep::Elevation);
}

void MainForm::fitProfileToBedrock()
{
    if (!haveCatchment())
        return;
    // This check comes before the fit, so a catchment without bedrock ages leaves the profile
    // untouched.
    if (workspace.catchment()->bedrock.empty()) {
        host.showMessage(catchmentMessage("The catchment has no bedrock ages: load it again with a file of them."));
        return;
    }
    const std::vector<std::string> notices = workspace.fitProfileToBedrock();
    labels.at("lblClickHere").visible = false;
    showAxisCaptions();
    recalculateFrom(ChainStep::Elevation);
    // The fit's notices are shown only after the chain has redrawn the plots, and only when there
    // are any.
    if (!notices.empty())
        host.showMessage(catchmentMessage("The profile is fitted to the bedrock ages:" + joined(notices),
                                          MessageIcon::None));
}

}  // namespace kelvara
