#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/power_curve.h"
#include "app/analysis_windows.h"
#include "platform/host.h"
#include "platform/random.h"
#include "plots/power_plot.h"
#include "plots/surface.h"

namespace kelvara {

// The window "Power Curve" without a toolkit: how many grains a two-sample Kolmogorov–Smirnov
// test at 5 % needs to tell the main window's synthetic sample from a second one.
class PowerForm final : public AnalysisWindow {
public:
    PowerForm(const Workspace& workspace, Host& host, BandErrorSource bandError);

    [[nodiscard]] std::string name() const override { return "power"; }
    [[nodiscard]] std::string menuCaption() const override { return "Power Curve"; }
    // Shows the window, its picture drawn with the last curve.
    void open() override;
    void close() override { m_visible = false; }
    [[nodiscard]] bool visible() const override { return m_visible; }
    [[nodiscard]] std::vector<const Surface*> surfaces() const override { return {&m_surface}; }
    [[nodiscard]] std::vector<Figure> figures() const override;
    [[nodiscard]] nlohmann::json dump() const override;

    // The second sample: the measured sample, or a scenario file chosen in the open dialog. A file
    // that cannot be read or checked gives its load-error message and leaves the choice as it was;
    // the main window is never touched. A new choice clears the curve.
    void againstMeasured();
    void againstScenario();
    // txtPowerRuns: runs per sample size.
    void setRunsText(std::string text) { m_runsText = std::move(text); }
    [[nodiscard]] const std::string& runsText() const { return m_runsText; }

    // What to compute: the first sample is the main window's synthetic ages (with the random error
    // of "Add error" when it is checked), the second the measured sample's single-grain ages or the
    // scenario's synthetic ages (with the same error); sizes 20, 40 .. 120, the runs of the runs box,
    // level 5 %, the form's seed. A message instead when there is nothing to compare or the runs are
    // not a whole number from 1 to 100000.
    [[nodiscard]] std::variant<PowerRequest, Message> request() const;
    // Shows a computed curve: the picture and the outcome line.
    void showCurve(const PowerCurve& curve);
    // "Calculate" in one go, as the replay driver runs it: request, compute, show (or the message).
    void calculate();

    [[nodiscard]] const std::optional<PowerCurve>& curve() const { return m_curve; }
    // The scenario file compared against; "" for the measured sample.
    [[nodiscard]] const std::string& scenarioPath() const { return m_scenarioPath; }
    [[nodiscard]] const std::vector<double>& scenarioAges() const { return m_scenarioAges; }
    [[nodiscard]] std::uint64_t seed() const { return m_seed; }
    [[nodiscard]] double level() const { return m_level; }
    // lblPowerAgainst: what the curve compares; lblPowerOutcome: what it shows.
    [[nodiscard]] const std::string& against() const { return m_against; }
    [[nodiscard]] const std::string& outcome() const { return m_outcome; }
    [[nodiscard]] const Surface& surface() const { return m_surface; }

private:
    void clearCurve();

    const Workspace& m_workspace;
    Host& m_host;
    BandErrorSource m_bandError;
    bool m_visible = false;
    std::string m_scenarioPath;
    std::vector<double> m_scenarioAges;
    std::string m_runsText = "1000";
    // Every calculation starts from the same seed, so the same two samples give the same curve.
    std::uint64_t m_seed = kStartSeed;
    double m_level = 0.05;
    std::optional<PowerCurve> m_curve;
    std::string m_against = "Against: the measured sample";
    std::string m_outcome = "Press \"Calculate\" to draw the curve.";
    Surface m_surface{"power", kPowerPlotWidth, kPowerPlotHeight};
};

}  // namespace kelvara
