// Analysis ▸ "Fit Profile to Data File": the dialog, the fit and its result on the plots.
#include "app/main_form.h"
#include "model/nodes.h"
#include "platform/numbers.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

constexpr const char* kFitTitle = "Fit Profile to Data File";

// Every fit message carries the dialog's title and an exclamation icon.
Message fitMessage(const std::string& text)
{
    return Message{text, kFitTitle, MessageIcon::Exclamation};
}

// The loaded catchment's bedrock samples, none without a catchment.
const std::vector<BedrockSample>& bedrockSamplesOf(const Workspace& workspace)
{
    // The static empty vector lets the function return a reference in both cases.
    static const std::vector<BedrockSample> none;
    const LoadedCatchment* catchment = workspace.catchment();
    return catchment ? catchment->bedrock : none;
}

}  // namespace

// Called both when the dialog opens and again by pressFitOk. The data for the fit is therefore
// read when OK is pressed, and it is refused with a message when there is no data file or
// peakDataOf fails.
std::optional<PeakData> MainForm::fitData()
{
    if (workspace.files.data.empty()) {
        host.showMessage(fitMessage("Load a data file first: the profile is fitted to a measured sample."));
        return std::nullopt;
    }
    auto data = peakDataOf(workspace.sample, workspace.settings, workspace.constants,
                           displayText(workspace.files.data), "a fit needs");
    if (!data) {
        host.showMessage(fitMessage("The profile cannot be fitted: " + data.error().reason + "."));
        return std::nullopt;
    }
    return std::move(data.value());
}

void MainForm::openFitDialog()
{
    // The dialog opens only when fitData succeeds. It is given the number of nodes in use at the
    // current resolution and the number of bedrock samples.
    if (fitData())
        fitDialog.activate(nodesInUse(workspace.model.sevenLayers).size(), bedrockSamplesOf(workspace).size());
}

std::optional<MainForm::FitJob> MainForm::pressFitOk()
{
    auto data = fitData();
    if (!data) {
        // When the data is no longer usable at OK time, the dialog is cancelled rather than left
        // waiting.
        fitDialog.pressCancel();
        return std::nullopt;
    }
    const auto settings = fitDialog.pressOk(*data);
    if (const auto* refusal = std::get_if<Message>(&settings)) {
        host.showMessage(*refusal);
        return std::nullopt;
    }
    const auto& chosen = std::get<FitSettings>(settings);
    ProfileFitRequest request;
    // The request carries its own copy of the model and the age axis.
    request.model = workspace.model;
    request.axis = workspace.ageAxis();
    request.free = chosen.free;
    request.locked = chosen.locked;
    request.elevationLocked = chosen.elevationLocked;
    if (chosen.bedrock) {
        // Bedrock ages are placed against the workspace's maximum elevation. A failure names the
        // reason and asks for the catchment's elevation axis.
        auto bedrock = bedrockAgesOnAxis(bedrockSamplesOf(workspace), val(workspace.axes.maxElevation),
                                         workspace.catchment()->inputs.bedrock);
        if (!bedrock) {
            host.showMessage(fitMessage("The bedrock ages cannot join the fit: " + bedrock.error().describe()
                                        + ". Set the elevation axis to the catchment's (Use as Model Curve)."));
            return std::nullopt;
        }
        request.bedrock = std::move(bedrock.value());
    }
    request.steps = chosen.steps;
    request.chains = chosen.chains;
    request.seed = chosen.seed;
    return FitJob{std::move(*data), std::move(request)};
}

// A failed fit only shows its reason. A successful one is applied, captions and scales redrawn and
// the chain recalculated, all inside one edit. The "fit" window, if it exists, opens after that
// edit ends.
bool MainForm::showProfileFit(Result<ProfileFit> fit)
{
    if (!fit) {
        host.showMessage(fitMessage("The profile cannot be fitted: " + fit.error().reason + "."));
        return false;
    }
    beginEdit();
    workspace.applyProfileFit(std::make_shared<const ProfileFit>(std::move(fit.value())));
    labels.at("lblClickHere").visible = false;
    showAxisCaptions();
    drawElevationScales(workspace, plots);
    recalculateFrom(ChainStep::Elevation);
    endEdit();
    if (AnalysisWindow* window = windows.find("fit"))
        window->open();
    return true;
}

void MainForm::runFit()
{
    // Nothing runs when pressFitOk returns no job.
    if (auto job = pressFitOk())
        showProfileFit(fitProfile(job->data, job->request));
}

}  // namespace kelvara
