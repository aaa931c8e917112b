/*
 * Builds the track-count panel's controls and labels at fixed twip positions on the main window.
 * It adds seven input boxes in one column, filled from a default TrackCountModel, the Simulate and
 * Save buttons, and a seven-row simulated statistics column. It then moves the existing outcome
 * label Label11 below the buttons and adds lblSimPeaks under it. The box and label names used here
 * are the keys the track-count actions look up.
 */
#include <array>

#include "app/track_count_panel.h"
#include "data/track_simulation.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// All positions and sizes are in twips, like the window heights.
constexpr double kBoxLeft = 9600;
constexpr double kBoxWidth = 1095;
constexpr double kBoxHeight = 285;
// The simulated column mirrors the statistics panel's rows, moved down into the area left of
// the panel.
constexpr double kColumnTop = 7800;
// The simulated column's rows are 240 twips apart below its title at kColumnTop.
constexpr double kRowStep = 240;

Label label(std::string caption, double left, double top, double width)
{
    return Label{.caption = std::move(caption), .left = left, .top = top, .width = width, .height = 255};
}

Control box(double top, double value)
{
    Control result;
    result.kind = ControlKind::TextBox;
    result.geometry = {kBoxLeft, top, kBoxWidth, kBoxHeight};
    // The box starts with the default value as plain text.
    result.text = plainText(value);
    return result;
}

Control button(std::string caption, Geometry geometry, bool enabled)
{
    Control result;
    result.kind = ControlKind::Button;
    result.caption = std::move(caption);
    result.geometry = geometry;
    result.enabled = enabled;
    return result;
}

}  // namespace

void addTrackCountControls(ControlMap& controls, LabelMap& labels)
{
    const TrackCountModel defaults;
    // The input boxes are spaced 360 twips apart, from 8280 down to 10440. emplace leaves an
    // existing entry of the same name as it is.
    controls.emplace("txtCrystals", box(8280, defaults.crystals));
    controls.emplace("txtUranium", box(8640, defaults.uranium));
    controls.emplace("txtVCuranium", box(9000, defaults.uraniumVariation));
    controls.emplace("txtSquares", box(9360, defaults.squares));
    controls.emplace("txtVCsquares", box(9720, defaults.squaresVariation));
    controls.emplace("txtOneToOneAge", box(10080, defaults.oneToOneAge));
    controls.emplace("txtExtraPoisson", box(10440, defaults.extraPoissonError));
    controls.emplace("cmdSimulate", button("Simulate", {3240, 8100, 1935, 375}, true));
    // Saving stays disabled until a sample has been simulated.
    controls.emplace("cmdSaveSim", button("Save simulated sample", {5280, 8100, 2175, 375}, false));

    labels.emplace("lblSimTitle", label("Simulated:", 1800, kColumnTop, 1080));
    static const std::array<const char*, 7> rows{"No of crystals:", "Mean age [Ma]:", "\xC2\xB1 1 s. d. :",
                                                 "Skewness:", "Kurtosis:", "Dispersion:", "Chi-sq. P (%):"};
    static const std::array<const char*, 7> values{"lblSimN", "lblSimMean", "lblSimSD", "lblSimSkew",
                                                   "lblSimKurt", "lblSimDisp", "lblSimKhi"};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Row 0 sits one step under the title, at 8040, and row 6 at 9480.
        const double top = kColumnTop + kRowStep * static_cast<double>(row + 1);
        // The caption labels are named lblSimRizsa(0) to lblSimRizsa(6); the value labels start
        // empty.
        labels.emplace("lblSimRizsa(" + std::to_string(row) + ")", label(rows[row], 120, top, 1560));
        labels.emplace(values[row], label("", 1800, top, 1080));
    }
    // The outcome line: under the buttons, where it has room for two lines of text.
    Label& outcome = labels.at("Label11");
    outcome.left = 3240;
    outcome.top = 8640;
    outcome.width = 4215;
    outcome.height = 735;
    // The simulated sample's peaks by BIC, under the outcome line.
    labels.emplace("lblSimPeaks", Label{.caption = "", .left = 3240, .top = 9420, .width = 4215, .height = 735});
}

}  // namespace kelvara
