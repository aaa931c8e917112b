/*
 * Implements the PowerForm analysis window. It holds the chosen second sample, the runs text, the
 * seed and level, and the last curve with its picture. againstMeasured and againstScenario set the
 * second sample and clear the curve. request assembles a PowerRequest from the shared workspace
 * and the band-error callback, and calculate runs request, computePowerCurve and showCurve in
 * turn. dump and figures expose the state to replay output and export.
 */
#include "app/power_form.h"

#include <cmath>

#include "app/scenario.h"
#include "data/load_messages.h"
#include "data/age_summary.h"
#include "model/input_limits.h"
#include "model/nodes.h"
#include "platform/count_limits.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// The synthetic ages of a scenario, synthesized apart from the main window.
std::vector<double> synthesizedAges(const Scenario& scenario)
{
    // Independent of the workspace's model: the defaults plus node 0 and the layer switch from the
    // scenario.
    SynthesisModel model;
    setDefaultModel(model);
    model.ElevNode[0] = scenario.elevNodeX;
    model.ProfNode[0] = scenario.profNodeX;
    model.sevenLayers = scenario.sevenLayers;
    SYNTHETIZE(model, AgeAxis{val(scenario.lblFTyoung), val(scenario.lblFTold)});
    // Element 0 is skipped, and the kSyntheticGrains values after it are kept.
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

Message refusal(const std::string& text)
{
    return Message{text, kProgramTitle, MessageIcon::Exclamation};
}

}  // namespace

// The workspace and host are held by reference and must outlive the form; the band-error source is
// called on each request.
PowerForm::PowerForm(const Workspace& workspace, Host& host, BandErrorSource bandError)
    : m_workspace(workspace), m_host(host), m_bandError(std::move(bandError))
{
}

void PowerForm::open()
{
    m_visible = true;
    // Drawn on each open, so the picture matches the current curve, or is an empty plot when there
    // is none.
    drawPowerPlot(m_surface, m_curve);
}

void PowerForm::clearCurve()
{
    m_curve.reset();
    m_outcome = "Press \"Calculate\" to draw the curve.";
    drawPowerPlot(m_surface, m_curve);
}

void PowerForm::againstMeasured()
{
    m_scenarioPath.clear();
    m_scenarioAges.clear();
    m_against = "Against: the measured sample";
    clearCurve();
}

void PowerForm::againstScenario()
{
    // A cancelled dialog returns an empty path and leaves everything as it was.
    const std::string path = m_host.openFile({kScenarioFilter, 2, m_workspace.AppPath});
    if (path.empty())
        return;
    const Result<std::string> text = readTextFile(path);
    // A read error becomes a scenario error, so one message path covers both.
    const Result<Scenario> scenario = text ? parseScenario(text.value(), path) : Result<Scenario>(text.error());
    if (!scenario) {
        m_host.showMessage(scenarioLoadMessage(path, scenario.error()));
        return;
    }
    m_scenarioPath = path;
    m_scenarioAges = synthesizedAges(scenario.value());
    m_against = "Against: the scenario " + displayText(fileNameOf(path));
    clearCurve();
}

std::variant<PowerRequest, Message> PowerForm::request() const
{
    const auto runs = parseNumber(m_runsText);
    // The bound and the message both come from kMostMonteCarloRuns; fractional, zero and
    // over-limit runs are refused.
    if (!runs || *runs != std::floor(*runs) || *runs < 1 || *runs > kMostMonteCarloRuns)
        return refusal("The number of runs must be a whole number from 1 to " + std::to_string(kMostMonteCarloRuns)
                       + ".");
    PowerRequest request;
    // An error exists only when the callback gives text; text that does not read as a percent
    // stops the request with its own message.
    const std::optional<std::string> error = m_bandError();
    if (error) {
        const auto percent = errorPercentFromText(*error);
        if (const auto* refused = std::get_if<Message>(&percent))
            return *refused;
    }
    request.first = AgePool{m_workspace.syntheticAges(), error};
    if (request.first.ages.empty())
        return refusal("There is no synthetic age distribution yet: click on a plot to start.");
    if (m_scenarioPath.empty()) {
        // The measured pool takes no added error, unlike the scenario pool below.
        request.second = AgePool{measuredAges(m_workspace.sample), std::nullopt};
        if (request.second.ages.empty())
            return refusal("The measured sample has no single-grain ages to draw from.");
    } else {
        request.second = AgePool{m_scenarioAges, error};
    }
    request.runs = static_cast<int>(*runs);
    request.seed = m_seed;
    request.level = m_level;
    return request;
}

void PowerForm::showCurve(const PowerCurve& curve)
{
    m_curve = curve;
    drawPowerPlot(m_surface, m_curve);
    // The first size reaching kPowerTarget wins. Without one, the line names the last size, or 0
    // for an empty curve.
    m_outcome = "Power of 80 % not reached up to N = " + std::to_string(curve.sizes.empty() ? 0 : curve.sizes.back())
        + ".";
    for (std::size_t index = 0; index < curve.sizes.size() && index < curve.power.size(); ++index)
        if (curve.power[index] >= kPowerTarget) {
            m_outcome = "Power of 80 % reached at N = " + std::to_string(curve.sizes[index]) + ".";
            break;
        }
}

void PowerForm::calculate()
{
    const auto request = this->request();
    if (const auto* message = std::get_if<Message>(&request)) {
        m_host.showMessage(*message);
        return;
    }
    // No curve means nothing changes and no message is shown.
    if (const auto curve = computePowerCurve(std::get<PowerRequest>(request)))
        showCurve(*curve);
}

nlohmann::json PowerForm::dump() const
{
    // Without a curve, sizes and power are empty arrays; against is "measured" or the scenario's
    // path.
    return {{"visible", m_visible},
            {"against", m_scenarioPath.empty() ? std::string("measured") : m_scenarioPath},
            {"runs", m_runsText},
            {"seed", m_seed},
            {"level", m_level},
            {"sizes", m_curve ? m_curve->sizes : std::vector<int>{}},
            {"power", m_curve ? m_curve->power : std::vector<double>{}},
            {"lblPowerAgainst", m_against},
            {"lblPowerOutcome", m_outcome}};
}

std::vector<Figure> PowerForm::figures() const
{
    // A single titled figure of the one surface.
    return {titledFigure(m_surface, "Power of the two-sample Kolmogorov–Smirnov test")};
}

}  // namespace kelvara
