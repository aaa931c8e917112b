#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/power_curve.h"
#include "platform/random.h"
#include "plots/power_plot.h"
#include "plots/surface.h"

namespace kelvara {

// The window "Power Curve" without a toolkit: how many grains a two-sample Kolmogorov–Smirnov
// test at 5 % needs to tell the main window's synthetic sample from a second one.
struct PowerForm {
    bool visible = false;
    // The second sample: the measured sample while scenarioPath is empty, else the synthetic ages
    // of the scenario file there (read when it was chosen).
    std::string scenarioPath;
    std::vector<double> scenarioAges;
    // txtPowerRuns: runs per sample size.
    std::string runsText = "1000";
    // Every calculation starts from the same seed, so the same two samples give the same curve.
    std::uint64_t seed = kStartSeed;
    double level = 0.05;
    std::optional<PowerCurve> curve;
    // lblPowerAgainst: what the curve compares; lblPowerOutcome: what it shows.
    std::string against = "Against: the measured sample";
    std::string outcome = "Press \"Calculate\" to draw the curve.";
    Surface surface{"power", kPowerPlotWidth, kPowerPlotHeight};
};

}  // namespace kelvara
