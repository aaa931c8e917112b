/*
 * Turns a profile fit into the rows of its node table and the lines of its result panel. fitReport
 * walks the nodes in use from bottom to top and flags each interval. It then adds the elevation
 * table when the elevation curve moved, followed by lines on dispersion, log-likelihood, bedrock
 * ages, the predictive check, convergence and the fit's own notices. Columns are padded with
 * spaces so they line up in a fixed-width font.
 */
#include "app/fit_report.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "model/nodes.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// An interval this close to an axis limit, as a share of the axis, is bounded by it.
constexpr double kLimitShare = 0.005;
// Convergence the draws can be trusted with.
constexpr double kGoodRhat = 1.05;
// convergenceLine adds its warning when the largest R-hat is above kGoodRhat or the smallest ESS
// is below this value.
constexpr double kGoodEss = 100;

// Builds the number mask from the decimal count. Example: 2 decimals give "0.00", and 0 decimals
// give "0".
std::string fixed(double value, int decimals)
{
    return formatMask(value, decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0'));
}

// Text filled with spaces to a column's width, for a table read in a fixed-width font.
std::string column(std::string text, std::size_t width)
{
    // Always leaves at least one space after the text, even when the text is wider than the
    // column. Example: "Node" at width 6 becomes "Node  ", and a 7-character text at width 6
    // becomes 8 characters.
    text.resize(std::max(text.size() + 1, width), ' ');
    return text;
}

const char* flagText(NodeFlag flag)
{
    switch (flag) {
    case NodeFlag::Locked:
        return "  locked";
    case NodeFlag::Unconstrained:
        return "  unconstrained: no grain comes from this height";
    case NodeFlag::AtYoungLimit:
        return "  touches the young limit of the axis";
    case NodeFlag::AtOldLimit:
        return "  touches the old limit of the axis";
    case NodeFlag::None:
        break;
    }
    return "";
}

// The order of the checks decides which flag wins: locked (lo == hi) comes first, then
// unconstrained, then the young limit, then the old limit. Example: on an axis from 0 to 200, near
// is 1, so a band starting at 0.8 touches the young limit.
NodeFlag flagOf(const ProfileFit& fit, std::size_t node)
{
    const Band& band = fit.ageBands[node];
    const double near = kLimitShare * (fit.axis.old - fit.axis.young);
    if (band.lo == band.hi)
        return NodeFlag::Locked;
    if (std::find(fit.unconstrained.begin(), fit.unconstrained.end(), node) != fit.unconstrained.end())
        return NodeFlag::Unconstrained;
    if (band.lo <= fit.axis.young + near)
        return NodeFlag::AtYoungLimit;
    if (band.hi >= fit.axis.old - near)
        return NodeFlag::AtOldLimit;
    return NodeFlag::None;
}

// The wording switches on PredictiveCheck::consistent(). p is shown with two decimals.
std::string checkLine(const PredictiveCheck& check)
{
    const std::string p = "Predictive check: p = " + fixed(check.p, 2) + " (" + std::to_string(check.replicates)
        + " replicate samples). ";
    if (check.consistent())
        return p + "The best fit is consistent with the sample.";
    return p + "The sample is not consistent with the fit: no profile of this shape reproduces it.";
}

std::string convergenceLine(const ProfileFit& fit)
{
    std::string line = "Convergence: largest R-hat " + fixed(fit.rhatMax, 3) + ", smallest effective sample size "
        + fixed(fit.essMin, 0) + ", acceptance " + fixed(fit.acceptance * 100, 0) + " %.";
    if (fit.rhatMax > kGoodRhat || fit.essMin < kGoodEss)
        line += " The chains have not mixed well enough: run longer chains before reading the intervals.";
    return line;
}

// The elevation curve's nodes when the fit moved them: the share of the sediment each stands at
// and the elevation it puts there.
std::vector<std::string> elevationLines(const ProfileFit& fit, std::span<const int> slots, double maxElevation)
{
    std::vector<std::string> lines{"Elevation curve:",
                                   column("Node", 6) + column("Share (%)", 11) + column("Best (m)", 11)
                                       + "5 % .. 95 % (m)"};
    // Converts a percent of the axis maximum to whole metres. Example: 40 % of 3000 m gives
    // "1200".
    const auto metres = [maxElevation](double percent) { return fixed(percent / 100 * maxElevation, 0); };
    // Stops at the shortest of slots, best elevations and bands, so a list shorter than the others
    // never gets read past its end.
    for (std::size_t node = 0; node < std::min({slots.size(), fit.bestElevation.size(), fit.elevationBands.size()});
         ++node) {
        const Band& band = fit.elevationBands[node];
        // The share column shows the slot's node level. The only flag used here is Locked, set
        // when the band's ends are equal.
        lines.push_back(column(std::to_string(node + 1), 6) + column(fixed(nodeLevel(slots[node]), 0), 11)
                        + column(metres(fit.bestElevation[node]), 11) + metres(band.lo) + " .. " + metres(band.hi)
                        + flagText(band.lo == band.hi ? NodeFlag::Locked : NodeFlag::None));
    }
    return lines;
}

}  // namespace

// Builds the node rows together with the text lines. The panel text comes only from the lines,
// while the rows keep the raw values for other uses.
FitReport fitReport(const ProfileFit& fit, bool sevenLayers, double maxElevation)
{
    FitReport report;
    const auto slots = nodesInUse(sevenLayers);
    report.lines.push_back(column("Node", 6) + column("Elevation (m)", 15) + column("Best (Ma)", 11) + "5 % .. 95 % (Ma)");
    // Stops at the shortest of the nodes in use, best ages and bands.
    for (std::size_t node = 0; node < std::min({slots.size(), fit.bestAges.size(), fit.ageBands.size()}); ++node) {
        // Node level is a percent of the elevation axis. Example: level 50 with a 3000 m axis
        // gives 1500 m.
        const FitReportNode row{nodeLevel(slots[node]) / 100.0 * maxElevation, fit.bestAges[node], fit.ageBands[node],
                                flagOf(fit, node)};
        report.nodes.push_back(row);
        report.lines.push_back(column(std::to_string(node + 1), 6) + column(fixed(row.elevation, 0), 15)
                               + column(fixed(row.best, 1), 11) + fixed(row.band.lo, 1) + " .. "
                               + fixed(row.band.hi, 1) + flagText(row.flag));
    }
    if (fit.movedElevation())
        for (std::string& line : elevationLines(fit, slots, maxElevation))
            report.lines.push_back(std::move(line));
    // Sigma is shown as a percent. Example: 0.2 is shown as "20.0 %".
    report.lines.push_back("Dispersion: " + fixed(fit.bestSigma * 100, 1) + " % (5 % .. 95 %: "
                           + fixed(fit.sigmaBand.lo * 100, 1) + " .. " + fixed(fit.sigmaBand.hi * 100, 1) + " %)");
    report.lines.push_back("Log-likelihood of the best fit: " + fixed(fit.logLikelihood, 2));
    // The bedrock line appears only when bedrock samples joined the fit.
    if (fit.bedrockSamples > 0)
        report.lines.push_back("Bedrock ages: " + std::to_string(fit.bedrockSamples)
                               + " samples joined the fit; their share of the log-likelihood "
                               + fixed(fit.bedrockLogLikelihood, 2));
    report.lines.push_back(checkLine(fit.check));
    report.lines.push_back(convergenceLine(fit));
    // Each notice is taken by value so it can be edited. Its first letter is raised to upper case
    // and a full stop is appended; for example, "widened the age axis" becomes "Widened the age
    // axis.". The unsigned char cast keeps std::toupper defined for bytes above 127.
    for (std::string notice : fit.notices) {
        if (!notice.empty())
            notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
        report.lines.push_back(notice + ".");
    }
    return report;
}

}  // namespace kelvara
