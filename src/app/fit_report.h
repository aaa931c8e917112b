#pragma once

#include <string>
#include <vector>

#include "analysis/profile_fit.h"

namespace kelvara {

// What a node's interval says beyond its numbers.
enum class NodeFlag { None, Locked, Unconstrained, AtYoungLimit, AtOldLimit };

// One row of the fit's table: a profile node in use, bottom to top.
struct FitReportNode {
    // Its height on the elevation axis, metres.
    double elevation = 0;
    double best = 0;
    Band band;
    NodeFlag flag = NodeFlag::None;
};

// The result panel of a fit: the node table, the dispersion, the check and the convergence in
// words a reader can act on.
struct FitReport {
    std::vector<FitReportNode> nodes;
    std::vector<std::string> lines;
};

// The report of a fit on a plot whose elevation axis reaches maxElevation metres. An interval
// within a two-hundredth of the axis from a limit touches it: the limit, not the sample, bounds it.
[[nodiscard]] FitReport fitReport(const ProfileFit& fit, bool sevenLayers, double maxElevation);

}  // namespace kelvara
