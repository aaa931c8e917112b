/*
 * Saves the main window's scenario and opens one again. scenarioOf copies the model's first node
 * positions, click points, axis captions, display switches, file names, listed text boxes, shared
 * profile fit and catchment inputs into a Scenario, which saveScenario writes as text.
 * openScenario parses the file, then reads the elevation, sample and catchment files it names,
 * taking relative paths from the scenario's folder. Only after all of these reads succeed does it
 * apply them to the form in a fixed order, redraw, and report files that were missing.
 */
#include "app/scenario.h"

#include <filesystem>

#include "app/track_count_actions.h"
#include "data/load_messages.h"
#include "data/sample_file_kind.h"
#include "model/nodes.h"
#include "platform/text_file.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

// A path of the scenario file taken from the scenario's folder when it is relative.
std::string besideScenario(const std::string& file, const std::string& scenarioPath)
{
    // Empty names stay empty, so callers can still tell there is no file. For example, "dem.asc"
    // beside "/s/run.scn" becomes "/s/dem.asc".
    if (file.empty() || std::filesystem::path(file).is_absolute())
        return file;
    return (std::filesystem::path(scenarioPath).parent_path() / file).string();
}

std::optional<LoadError> refuseOpen(MainForm& form, const Message& message, LoadError error)
{
    // Shows the message with the error's reason and hands the same error back, so callers can
    // return it in one step.
    form.host.showMessage(withReason(message, error));
    return error;
}

// A file the scenario names that is no longer there; the scenario opens without it.
bool isMissing(const std::string& path)
{
    std::error_code error;
    // With the error_code overload, a path whose status cannot be read counts as missing instead
    // of throwing.
    return !std::filesystem::exists(path, error);
}

Message missingFileMessage(const Message& loadMessage, const std::string& path)
{
    return withReason(loadMessage, LoadError{path, 0, "file not found; the scenario opened without it"});
}

}  // namespace

Scenario scenarioOf(const MainForm& form)
{
    Scenario scenario;
    const SynthesisModel& model = form.workspace.model;
    scenario.elevNodeX = model.ElevNode[0];
    scenario.profNodeX = model.ProfNode[0];
    scenario.sevenLayers = model.sevenLayers;
    scenario.ElevClickX = model.ElevClickX;
    scenario.ElevClickY = model.ElevClickY;
    scenario.ProfClickX = model.ProfClickX;
    scenario.ProfClickY = model.ProfClickY;
    scenario.synthesized = model.synthesized;
    scenario.lblFTyoung = form.workspace.axes.young;
    scenario.lblFTold = form.workspace.axes.old;
    scenario.lblMAXelev = form.workspace.axes.maxElevation;
    scenario.BarWidth = form.workspace.settings.BarWidth;
    scenario.ShowHorizLines = form.workspace.switches.ShowHorizLines;
    scenario.ShowFreqDist = form.workspace.switches.ShowFreqDist;
    scenario.ShowMeasuredBars = form.workspace.switches.ShowMeasuredBars;
    scenario.elevationFile = form.workspace.files.elevation;
    scenario.dataFile = form.workspace.files.data;
    scenario.dataKind = form.workspace.files.dataKind;
    // Only the boxes named in kScenarioBoxes are saved; at() throws if the form lacks one of them.
    for (const char* box : kScenarioBoxes)
        scenario.boxes[box] = form.controls.at(box).text;
    scenario.fit = form.workspace.sharedProfileFit();
    if (const LoadedCatchment* catchment = form.workspace.catchment())
        scenario.catchment = catchment->inputs;
    return scenario;
}

std::optional<LoadError> saveScenario(const MainForm& form, const std::string& path)
{
    const auto error = writeTextFile(path, scenarioText(scenarioOf(form)));
    // On success the returned value is empty and no message is shown.
    if (error)
        form.host.showMessage(saveErrorMessage(path));
    return error;
}

Message scenarioLoadMessage(const std::string& path, const LoadError& error)
{
    return withReason(loadErrorMessage(path, kProgramTitle), error);
}

std::optional<LoadError> openScenario(MainForm& form, const std::string& path)
{
    const auto text = readTextFile(path);
    // A read failure is turned into a failed parse, so both kinds of failure take the same refusal
    // path.
    const Result<Scenario> parsed = text ? parseScenario(text.value(), path) : Result<Scenario>(text.error());
    if (!parsed)
        return refuseOpen(form, loadErrorMessage(path, kProgramTitle), parsed.error());
    const Scenario& scenario = parsed.value();

    // Read both files before anything changes, so that a failure leaves the window as it was.
    std::vector<Message> missing;
    std::optional<ElevationFile> elevation;
    const std::string elevationPath = besideScenario(scenario.elevationFile, path);
    // A missing elevation file is not an error: it is noted for later and skipped. A file that
    // exists but fails to load refuses the whole scenario.
    if (!elevationPath.empty() && isMissing(elevationPath)) {
        missing.push_back(missingFileMessage(elevationLoadMessage(elevationPath), elevationPath));
    } else if (!elevationPath.empty()) {
        // Loads into a copy of the current elevation data, sized to the elevation picture, so the
        // workspace is untouched until it is applied.
        elevation = form.workspace.elevation;
        if (const auto failure = loadElevationFile(*elevation, elevationPath, form.plots.surfaces.pictElev.width(),
                                                   form.plots.surfaces.pictElev.height()))
            return refuseOpen(form, failure->message, failure->error);
    }
    const std::string dataPath = besideScenario(scenario.dataFile, path);
    // Stays empty when no data file is named or the file is missing; later steps test it to decide
    // whether a sample and its fit are applied.
    std::optional<Result<SampleLoad>> sample;
    if (!dataPath.empty() && isMissing(dataPath)) {
        missing.push_back(missingFileMessage(sampleLoadMessage(scenario.dataKind, dataPath), dataPath));
    } else if (!dataPath.empty()) {
        sample = readSampleFile(scenario.dataKind, dataPath, form.workspace.settings, form.workspace.sample.GlassCode);
        if (!*sample)
            return refuseOpen(form, sampleLoadMessage(scenario.dataKind, dataPath), sample->error());
    }

    std::shared_ptr<const LoadedCatchment> catchment;
    if (scenario.catchment) {
        CatchmentInputs inputs = *scenario.catchment;
        // All five catchment paths are resolved the same way before loading.
        for (std::string* file : {&inputs.dem, &inputs.outline, &inputs.erosion, &inputs.fertility, &inputs.bedrock})
            *file = besideScenario(*file, path);
        auto loaded = loadCatchmentInputs(inputs);
        if (!loaded)
            return refuseOpen(form, Message{"The scenario's catchment could not be loaded.", kProgramTitle,
                                            MessageIcon::Exclamation},
                              loaded.error());
        catchment = std::make_shared<const LoadedCatchment>(std::move(loaded.value()));
    }

    SynthesisModel& model = form.workspace.model;
    // Both node curves are reset to their defaults, then only entry 0 of each is restored from the
    // scenario.
    model.ElevNode = defaultNodeCurve(layout::pictElev);
    model.ProfNode = defaultNodeCurve(layout::pictProf);
    model.ElevNode[0] = scenario.elevNodeX;
    model.ProfNode[0] = scenario.profNodeX;
    model.sevenLayers = scenario.sevenLayers;
    // Keeps the resolution menu's check mark in step with the restored layer choice.
    checkResolution(form.menus, scenario.sevenLayers);
    model.ElevClickX = scenario.ElevClickX;
    model.ElevClickY = scenario.ElevClickY;
    model.ProfClickX = scenario.ProfClickX;
    model.ProfClickY = scenario.ProfClickY;
    model.synthesized = scenario.synthesized;
    if (!model.synthesized) {
        // A model before its first synthesis holds no ages yet.
        model.GrainElev = {};
        model.SyntAge = {};
        model.SelAge = {};
    }
    form.workspace.settings.BarWidth = scenario.BarWidth;
    form.workspace.switches = DisplaySwitches{scenario.ShowHorizLines, scenario.ShowFreqDist, scenario.ShowMeasuredBars};
    if (elevation)
        form.applyElevationFile(std::move(*elevation), elevationPath);
    if (catchment)
        form.placeCatchment(std::move(catchment));
    // The captions are set after the elevation file and catchment are applied, so whatever those
    // calls set, the scenario's captions remain.
    form.workspace.axes = AxisCaptions{scenario.lblFTyoung, scenario.lblFTold, scenario.lblMAXelev};
    if (sample)
        form.applyMeasuredSample(std::move(sample->value()), dataPath, scenario.dataKind);
    // Box texts are restored before the redraw, and each box is then followed again once the model
    // is drawn.
    for (const auto& [box, text] : scenario.boxes)
        form.controls.at(box).text = text;
    // A fit belongs to the sample it was made from: without that sample it is not reopened.
    form.workspace.keepProfileFit(sample ? scenario.fit : nullptr);
    form.redrawModel();
    for (const auto& [box, text] : scenario.boxes)
        followTrackCountText(form, box);
    // Missing-file notices appear only after the scenario is fully applied.
    for (const Message& message : missing)
        form.host.showMessage(message);
    // A non-empty fitLeftOut from the parse gives a warning; the scenario is still opened.
    if (!scenario.fitLeftOut.empty())
        form.host.showMessage(Message{"The scenario's kept fit was left out: " + scenario.fitLeftOut
                                          + ". The scenario opened without it.",
                                      kProgramTitle, MessageIcon::Exclamation});
    return std::nullopt;
}

}  // namespace kelvara
