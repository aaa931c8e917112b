/*
 * Free functions that drive the power window held in MainForm::power: opening and closing it,
 * choosing the second sample, building a request from the main window's controls, and showing a
 * computed curve. A new sample choice resets the curve and redraws. calculatePowerCurve chains
 * powerRequest, computePowerCurve and showPowerCurve.
 */
#include "app/power_actions.h"

#include <cmath>

#include "app/scenario.h"
#include "app/track_count_actions.h"
#include "data/load_messages.h"
#include "data/age_summary.h"
#include "model/input_limits.h"
#include "model/nodes.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Upper bound on the runs box, checked in powerRequest.
constexpr int kMostRuns = 100000;

// The synthetic ages of a scenario, synthesized apart from the main window.
std::vector<double> scenarioAges(const Scenario& scenario)
{
    // A fresh default model that takes only node 0 and the layer switch from the scenario, so the
    // main window's own model is left alone.
    SynthesisModel model;
    setDefaultModel(model);
    model.ElevNode[0] = scenario.elevNodeX;
    model.ProfNode[0] = scenario.profNodeX;
    model.sevenLayers = scenario.sevenLayers;
    SYNTHETIZE(model, AgeAxis{val(scenario.lblFTyoung), val(scenario.lblFTold)});
    // The copy starts at index 1 and takes kSyntheticGrains values, leaving element 0 out.
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

// Returns the window to its first state: no curve, the prompt line and an empty picture.
void clearCurve(PowerForm& power)
{
    power.curve.reset();
    power.outcome = "Press \"Calculate\" to draw the curve.";
    drawPowerPlot(power.surface, power.curve);
}

Message refusal(const std::string& text)
{
    return Message{text, kProgramTitle, MessageIcon::Exclamation};
}

}  // namespace

void openPowerWindow(MainForm& form)
{
    form.power.visible = true;
    drawPowerPlot(form.power.surface, form.power.curve);
}

void closePowerWindow(MainForm& form)
{
    form.power.visible = false;
}

void powerAgainstMeasured(MainForm& form)
{
    form.power.scenarioPath.clear();
    form.power.scenarioAges.clear();
    form.power.against = "Against: the measured sample";
    clearCurve(form.power);
}

void powerAgainstScenario(MainForm& form)
{
    // An empty path means the dialog was cancelled, and nothing changes.
    const std::string path = form.host.openFile({kScenarioFilter, 2, form.workspace.AppPath});
    if (path.empty())
        return;
    const Result<std::string> text = readTextFile(path);
    // A read failure is carried through as the scenario's error, so both cases reach the same load
    // message.
    const Result<Scenario> scenario = text ? parseScenario(text.value(), path) : Result<Scenario>(text.error());
    if (!scenario) {
        form.host.showMessage(scenarioLoadMessage(path, scenario.error()));
        return;
    }
    // Path, ages and label change only after the scenario has parsed.
    form.power.scenarioPath = path;
    form.power.scenarioAges = scenarioAges(scenario.value());
    form.power.against = "Against: the scenario " + displayText(fileNameOf(path));
    clearCurve(form.power);
}

std::variant<PowerRequest, Message> powerRequest(const MainForm& form)
{
    const PowerForm& power = form.power;
    const auto runs = parseNumber(power.runsText);
    // The text must parse at all. 2.5 fails the floor test, and 0 and 100001 fail the range.
    if (!runs || *runs != std::floor(*runs) || *runs < 1 || *runs > kMostRuns)
        return refusal("The number of runs must be a whole number from 1 to 100000.");
    PowerRequest request;
    const std::optional<std::string> error = form.controls.at("chkAddErr").checked
        ? std::optional<std::string>(form.controls.at("txtExtrPois").text)
        : std::nullopt;
    // The error text is only validated here; the request carries the text, not the parsed percent.
    if (error) {
        const auto percent = errorPercentFromText(*error);
        if (const auto* refused = std::get_if<Message>(&percent))
            return *refused;
    }
    request.first = AgePool{syntheticAgePool(form), error};
    if (request.first.ages.empty())
        return refusal("There is no synthetic age distribution yet: click on a plot to start.");
    if (power.scenarioPath.empty()) {
        // Measured ages get no added error, while scenario ages below get the same error as the
        // synthetic sample.
        request.second = AgePool{measuredAges(form.workspace.sample), std::nullopt};
        if (request.second.ages.empty())
            return refusal("The measured sample has no single-grain ages to draw from.");
    } else {
        request.second = AgePool{power.scenarioAges, error};
    }
    request.runs = static_cast<int>(*runs);
    request.seed = power.seed;
    request.level = power.level;
    return request;
}

void showPowerCurve(MainForm& form, const PowerCurve& curve)
{
    PowerForm& power = form.power;
    power.curve = curve;
    drawPowerPlot(power.surface, power.curve);
    // Starts from the not-reached line with the largest size (0 when there are no sizes). The loop
    // replaces it at the first size whose power meets kPowerTarget: sizes 20, 40, 60 with power
    // 0.5, 0.82, 0.9 give "reached at N = 40".
    power.outcome = "Power of 80 % not reached up to N = " + std::to_string(curve.sizes.empty() ? 0 : curve.sizes.back())
        + ".";
    // Bounded by both vectors, so unequal lengths do not read past either.
    for (std::size_t index = 0; index < curve.sizes.size() && index < curve.power.size(); ++index)
        if (curve.power[index] >= kPowerTarget) {
            power.outcome = "Power of 80 % reached at N = " + std::to_string(curve.sizes[index]) + ".";
            break;
        }
}

void calculatePowerCurve(MainForm& form)
{
    const auto request = powerRequest(form);
    if (const auto* message = std::get_if<Message>(&request)) {
        form.host.showMessage(*message);
        return;
    }
    // When the computation yields no curve, nothing is shown and no message appears.
    if (const auto curve = computePowerCurve(std::get<PowerRequest>(request)))
        showPowerCurve(form, *curve);
}

}  // namespace kelvara
