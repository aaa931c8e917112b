/*
 * Builds the main window's starting controls and labels as maps keyed by name. Two local helpers
 * fill a Control or a Label from positional arguments. mainWindowControls gives each button, check
 * box, text box and frame its caption, geometry, enabled state and default text. mainWindowLabels
 * lays out headings, axis titles, statistics captions and empty captions that are filled in later,
 * then hides or disables a few of them by name. Other code finds these entries by their keys, as
 * restoreDocument does with labels.at and controls.at, so renaming a key here breaks those
 * lookups.
 */
#include "app/controls.h"

namespace kelvara {
namespace {

// Height defaults to 255 and align to 0, and most entries below rely on those defaults. The tables
// pass align values of only 0, 0.5 and 1.
Label label(std::string caption, double left, double top, double width, double height = 255, double align = 0)
{
    // Fields not set here keep Label's own defaults. mainWindowLabels changes visibility and
    // enabling only afterwards, for the few labels that start otherwise.
    Label result;
    result.caption = std::move(caption);
    result.left = left;
    result.top = top;
    result.width = width;
    result.height = height;
    result.align = align;
    return result;
}

// Text defaults to empty. Only the text boxes below pass a starting value.
Control control(ControlKind kind, std::string caption, Geometry geometry, bool enabled, std::string text = {})
{
    Control result;
    result.kind = kind;
    result.caption = std::move(caption);
    result.geometry = geometry;
    result.enabled = enabled;
    result.text = std::move(text);
    return result;
}

}  // namespace

// Of the fourteen controls, only cmdAddNoise, Frame1 and Text1 start enabled. Every other one is
// created disabled.
ControlMap mainWindowControls()
{
    using enum ControlKind;
    // Text box defaults are strings, such as "20" and "0.5", and are read back from the control's
    // text.
    return ControlMap{
        {"cmdAddNoise", control(Button, "Add noise", {120, 6000, 1455, 375}, true)},
        {"chkRandom", control(CheckBox, "Select randomly", {120, 6480, 1800, 255}, false)},
        {"txtNrandSel", control(TextBox, "", {240, 6840, 615, 285}, false, "20")},
        {"cmdSelRand", control(Button, "Calculate", {240, 7200, 1215, 375}, false)},
        {"chkAddErr", control(CheckBox, "Add error", {2040, 6480, 1560, 255}, false)},
        {"txtExtrPois", control(TextBox, "", {6840, 7080, 615, 285}, false, "5")},
        {"cmdCalcOne", control(Button, "Calc. one distribution", {8040, 6480, 2535, 375}, false)},
        {"Command2", control(Button, "Calculate envelope", {8040, 7080, 2535, 375}, false)},
        {"Text2", control(TextBox, "", {3840, 6840, 615, 285}, false, "30")},
        {"Text3", control(TextBox, "", {3840, 7200, 615, 285}, false, "0.5")},
        {"Text4", control(TextBox, "", {6840, 6480, 615, 285}, false, "50")},
        {"Text6", control(TextBox, "", {6840, 6780, 615, 285}, false, "50")},
        {"Frame1", control(Frame, "Computing synthetic single grain age distribution", {7680, 7560, 3132, 3252}, true)},
        {"Text1", control(TextBox, "", {9600, 7920, 1095, 285}, true, "Text1")},
    };
}

LabelMap mainWindowLabels()
{
    // Label captions are grouped by the comments inside the list. Empty captions are placeholders
    // that the program fills in later.
    LabelMap labels{
        // Headings and axis titles.
        {"lblRizsa(0)", label("Elevation and sediment yield distributions", 720, 300, 2892, 255, 0.5)},
        {"lblRizsa(1)", label("Age / elevation profile", 4320, 300, 2892, 255, 0.5)},
        {"lblRizsa(2)", label("Grain age distribution", 4320, 3420, 2892, 255, 0.5)},
        {"lblRizsa(3)", label("Distribution types of Pearson family", 7680, 540, 2892, 255, 0.5)},
        {"lblRizsa(4)", label("Elevation [m]", 1560, 2940, 1215, 255, 0.5)},
        {"lblRizsa(5)", label("0", 600, 2940, 240)},
        {"lblRizsa(6)", label("Cumm. Frequency", 60, 1440, 640, 480, 0.5)},
        {"lblRizsa(7)", label("FT age [Ma]", 5160, 2820, 1215, 255, 0.5)},
        {"lblRizsa(8)", label("Elev.", 3660, 1320, 480, 255, 1)},
        {"lblRizsa(9)", label("[m]", 3660, 1560, 480, 255, 1)},
        {"lblRizsa(10)", label("FT age [Ma]", 5160, 5940, 1215, 255, 0.5)},
        // Statistics panel.
        {"lblRizsa(11)", label("Synthetic:", 1800, 3480, 960)},
        {"lblRizsa(12)", label("Data file:", 2880, 3480, 1080)},
        {"lblRizsa(13)", label("No of crystals:", 120, 3780, 1560)},
        {"lblRizsa(14)", label("Mean age [Ma]:", 120, 4020, 1560)},
        {"lblRizsa(15)", label("\xC2\xB1 1 s. d. :", 120, 4260, 1560)},
        {"lblRizsa(16)", label("Skewness:", 120, 4500, 1560)},
        {"lblRizsa(17)", label("Kurtosis:", 120, 4740, 1560)},
        {"lblRizsa(18)", label("Dispersion:", 120, 4980, 1560)},
        {"lblRizsa(19)", label("Chi-sq. P (%):", 120, 5220, 1560)},
        {"lblRizsa(20)", label("Elevation file:", 120, 5520, 1200)},
        {"lblRizsa(21)", label("Data file:", 120, 5760, 1200)},
        // Lower band.
        {"lblRizsa(22)", label("Average Ns:", 2280, 6870, 1500, 255, 1)},
        {"lblRizsa(23)", label("Ns/Ni:", 2280, 7230, 1500, 255, 1)},
        {"lblRizsa(24)", label("V. C. of Area [%]:", 5040, 6510, 1740, 255, 1)},
        {"lblRizsa(25)", label("Extra-Poiss. Error [%]:", 4800, 7110, 1980, 255, 1)},
        {"lblRizsa(26)", label("crystals", 915, 6870, 900)},
        {"lblRizsa(27)", label("V. C. of U [%]:", 5040, 6810, 1740, 255, 1)},
        // Panel "Computing synthetic single grain age distribution".
        {"lblRizsa(28)", label(" Age [Ma]:", 7800, 7920, 1740)},
        {"lblRizsa(29)", label("Crystals:", 7800, 8280, 1740)},
        {"lblRizsa(30)", label("Uranium [ppm]:", 7800, 8640, 1740)},
        {"lblRizsa(31)", label("Var. Coef. of Uranium:", 7800, 9000, 1740)},
        {"lblRizsa(32)", label("No. of Grid Squares:", 7800, 9360, 1740)},
        {"lblRizsa(33)", label("V. C. of Grid Number:", 7800, 9720, 1740)},
        {"lblRizsa(34)", label("One-to-one age of irradiation:", 7800, 10080, 1740)},
        {"lblRizsa(35)", label("Extra-Poissonal Error [%]:", 7800, 10440, 1740)},
        {"Label11", label("Label11", 9600, 8280, 1095)},
        // Captions the program fills.
        {"lblMAXelev", label("", 3012, 2940, 600, 255, 1)},
        {"lblMAXelev2", label("", 3540, 600, 600, 255, 1)},
        {"lblFTyoung", label("", 4320, 2820, 600)},
        {"lblFTold", label("", 6612, 2820, 600, 255, 1)},
        {"lblFTyoung2", label("", 4320, 5940, 600)},
        {"lblFTold2", label("", 6612, 5940, 600, 255, 1)},
        {"lblBARside", label("", 3540, 3720, 600, 255, 1)},
        {"lblJustAge", label("", 4440, 720, 1200)},
        {"lblJustElev", label("", 4440, 960, 1200)},
        {"lblClickHere", label("Click here to start", 1320, 1560, 1695, 255, 0.5)},
        {"lblSynN", label("", 1800, 3780, 960)},
        {"lblSynMean", label("", 1800, 4020, 960)},
        {"lblSynSD", label("", 1800, 4260, 960)},
        {"lblSynSkew", label("", 1800, 4500, 960)},
        {"lblSynKurt", label("", 1800, 4740, 960)},
        {"lblDATn", label("", 2880, 3780, 1080)},
        {"lblDATmean", label("", 2880, 4020, 1080)},
        {"lblDATsd", label("", 2880, 4260, 1080)},
        {"lblDATskew", label("", 2880, 4500, 1080)},
        {"lblDATkurt", label("", 2880, 4740, 1080)},
        {"lblDATdisp", label("", 2880, 4980, 1080)},
        {"lblDATkhi", label("", 2880, 5220, 1080)},
        {"lblELEVfile", label("", 1320, 5520, 2700)},
        {"lblDATfile", label("", 1320, 5760, 2700)},
        // The central and pooled age of the measured sample, under the data column: as wide as the
        // histogram's age label (lblFTyoung2) and its title ("FT age [Ma]") leave them, for the
        // error with the calibration's after the counts-only one.
        {"lblCentralTitle", label("Central age:", 1800, 6030, 1080, 240)},
        {"lblPooledTitle", label("Pooled age:", 1800, 6240, 1080, 240)},
        {"lblDATcentral", label("", 2880, 6030, 1440, 240)},
        {"lblDATpooled", label("", 2880, 6240, 2280, 240)},
    };
    // These lines change labels by name after the map is built, so each name must match a key in
    // the list above.
    labels["lblJustAge"].visible = false;
    labels["lblJustElev"].visible = false;
    // Together with the loop below, this leaves all six lower-band labels, lblRizsa(22) to
    // lblRizsa(27), disabled at start. Their neighbouring text boxes are disabled in
    // mainWindowControls as well.
    labels["lblRizsa(25)"].enabled = false;
    labels["lblRizsa(26)"].enabled = false;
    for (const char* name : {"lblRizsa(22)", "lblRizsa(23)", "lblRizsa(24)", "lblRizsa(27)"})
        labels[name].enabled = false;
    return labels;
}

}  // namespace kelvara
