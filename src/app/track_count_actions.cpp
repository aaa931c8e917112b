/*
 * Runs the track-count simulation panel of the main form. It reads the panel's seven number boxes
 * into a TrackCountModel, shows or hides the panel along with the window height and the enabled
 * states that go with it, and keeps twin boxes of the panel and the lower band in step. It also
 * refreshes the synthetic mean age and the expected counts from the workspace's synthetic ages.
 * simulateTrackCountSample checks the inputs, counts a sample with the workspace's generator and
 * keeps it with its statistics in form.tracks. The simulated column, outcome line, peaks label and
 * save button then read from that kept sample. simulatedPearsonSample gives the Pearson plot a
 * point only while the panel is shown and such a sample exists.
 */
#include "app/track_count_actions.h"

#include <array>
#include <filesystem>
#include <numeric>

#include "analysis/sample_peaks.h"
#include "data/data_file_writer.h"
#include "data/load_messages.h"
#include "data/measured_ages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

// Pairs of description and pattern, separated by "|".
const char* const kSimulatedFilter = "All Files (*.*)|*.*|Zircon Files (*.zir)|*.zir";

// The box to read, the caption named in the refusal message, and the model field the parsed number
// is written to.
struct TrackInput {
    const char* box;
    const char* caption;
    double TrackCountModel::*field;
};

// The order here decides which bad box is reported when several hold no number.
constexpr std::array<TrackInput, 7> kInputs{{
    {"txtCrystals", "Crystals:", &TrackCountModel::crystals},
    {"txtUranium", "Uranium [ppm]:", &TrackCountModel::uranium},
    {"txtVCuranium", "Var. Coef. of Uranium:", &TrackCountModel::uraniumVariation},
    {"txtSquares", "No. of Grid Squares:", &TrackCountModel::squares},
    {"txtVCsquares", "V. C. of Grid Number:", &TrackCountModel::squaresVariation},
    {"txtOneToOneAge", "One-to-one age of irradiation:", &TrackCountModel::oneToOneAge},
    {"txtExtraPoisson", "Extra-Poissonal Error [%]:", &TrackCountModel::extraPoissonError},
}};

// The band's boxes that show a panel input in a second place, each with its twin.
constexpr std::array<std::pair<const char*, const char*>, 2> kTwins{{
    {"Text4", "txtVCsquares"},
    {"Text6", "txtVCuranium"},
}};

// The labels of the lower band's four boxes, greyed until the panel is shown.
constexpr std::array<const char*, 4> kBandLabels{"lblRizsa(22)", "lblRizsa(23)", "lblRizsa(24)", "lblRizsa(27)"};

// Looks the item up by its menu and item captions. When none matches it returns null, and the
// toggle then leaves the check mark alone.
MenuItem* trackCountMenuItem(MainForm& form)
{
    for (MenuItem& menu : form.menus)
        if (menu.caption == "Analysis")
            for (MenuItem& item : menu.items)
                if (item.caption == "Track-Count Simulation")
                    return &item;
    return nullptr;
}

void setText(MainForm& form, const char* box, const std::string& text)
{
    // at throws when the box is not among the form's controls.
    form.controls.at(box).text = text;
}

void showStatistics(MainForm& form, const MeasuredCaptions& captions)
{
    // Each simulated-column label takes the matching measured caption of the simulated sample's
    // statistics.
    const std::pair<const char*, const std::string*> rows[] = {
        {"lblSimN", &captions.lblDATn},       {"lblSimMean", &captions.lblDATmean}, {"lblSimSD", &captions.lblDATsd},
        {"lblSimSkew", &captions.lblDATskew}, {"lblSimKurt", &captions.lblDATkurt}, {"lblSimDisp", &captions.lblDATdisp},
        {"lblSimKhi", &captions.lblDATkhi},
    };
    for (const auto& [label, caption] : rows)
        form.labels.at(label).caption = *caption;
}

std::string outcomeText(const MeasuredData& sample)
{
    double ns = 0;
    double ni = 0;
    // Grain arrays are indexed from 1 to Ngrain. Spontaneous counts below 1 add nothing, while
    // induced counts are summed as they are.
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        ns += sample.DATns[static_cast<std::size_t>(grain)] < 1 ? 0 : sample.DATns[static_cast<std::size_t>(grain)];
        ni += sample.DATni[static_cast<std::size_t>(grain)];
    }
    return std::to_string(sample.Ngrain) + " crystals counted: " + plainText(ns) + " spontaneous and "
        + plainText(ni) + " induced tracks.";
}

std::string saveFolder(const MainForm& form)
{
    // Offers the loaded data file's folder first, then HOME, then the root folder.
    const std::filesystem::path data(form.workspace.files.data);
    if (data.has_parent_path())
        return data.parent_path().string();
    const char* home = std::getenv("HOME");
    return home ? home : "/";
}

}  // namespace

std::variant<TrackCountModel, Message> trackCountInputs(const MainForm& form)
{
    TrackCountModel model;
    for (const TrackInput& input : kInputs) {
        // The first box that is not a number stops the loop with a refusal; the boxes after it are
        // not read.
        const auto number = parseNumber(form.controls.at(input.box).text);
        if (!number)
            return Message{std::string("The value of \"") + input.caption + "\" must be a number.", kProgramTitle,
                           MessageIcon::Exclamation};
        model.*input.field = *number;
    }
    return model;
}

void toggleTrackCountPanel(MainForm& form)
{
    // panel refers to form.tracks, so once toggle has run it reports the new state.
    const TrackCountPanel& panel = form.tracks;
    form.tracks.toggle();
    if (MenuItem* item = trackCountMenuItem(form))
        item->checked = panel.shown();
    // When the panel is hidden, the height depends on whether cmdAddNoise is visible.
    if (panel.shown())
        form.windowHeight = kWindowHeightWithTrackPanel;
    else
        form.windowHeight
            = form.controls.at("cmdAddNoise").visible ? layout::kWindowHeight : layout::kWindowHeightWithBand;
    for (const auto& [band, twin] : kTwins)
        form.controls.at(band).enabled = panel.shown();
    for (const char* label : kBandLabels)
        form.labels.at(label).enabled = panel.shown();
    if (panel.shown()) {
        // Text1 shows the synthetic mean age from now on: it is not an input.
        form.controls.at("Text1").enabled = false;
        // On showing, the band boxes take their panel twins' texts, so both places start equal.
        for (const auto& [band, twin] : kTwins)
            setText(form, band, form.controls.at(twin).text);
        // The prompt is set only when nothing has been simulated yet; otherwise the last outcome
        // line stays.
        if (!panel.sample())
            form.labels.at("Label11").caption = "Press \"Simulate\" to count a sample of the synthetic ages.";
        refreshTrackCountOutputs(form);
    }
    // Redrawn on both show and hide, so the simulated point appears or goes away.
    form.redrawPearsonPlot();
}

void refreshTrackCountOutputs(MainForm& form)
{
    if (!form.tracks.shown())
        return;
    const std::vector<double> ages = form.workspace.syntheticAges();
    // The mean is shown to one decimal, and Text1 is emptied when there is no synthetic sample.
    setText(form, "Text1",
            ages.empty() ? std::string()
                         : formatMask(std::accumulate(ages.begin(), ages.end(), 0.0) / static_cast<double>(ages.size()),
                                      "0.0"));
    const auto inputs = trackCountInputs(form);
    const auto* model = std::get_if<TrackCountModel>(&inputs);
    // Inputs that are not numbers, or that checkTrackCountModel refuses, leave Text2 and Text3 as
    // they were, with no message.
    if (!model || checkTrackCountModel(*model, ages, form.workspace.settings))
        return;
    const CountsOverview overview = countsOverview(*model, ages, form.workspace.settings, form.workspace.constants);
    setText(form, "Text2", formatMask(overview.averageNs, "0.0"));
    setText(form, "Text3", formatMask(overview.ratio, "0.00"));
}

void followTrackCountText(MainForm& form, const std::string& box)
{
    if (!form.tracks.shown())
        return;
    // A box on either side copies its text to its twin. Any other box only triggers the refresh.
    for (const auto& [band, twin] : kTwins) {
        if (box == band)
            setText(form, twin, form.controls.at(band).text);
        else if (box == twin)
            setText(form, band, form.controls.at(twin).text);
    }
    refreshTrackCountOutputs(form);
}

namespace {

// The peaks by BIC of the counted sample, or why there are none.
std::string simulatedPeaksText(const MainForm& form)
{
    const Workspace& workspace = form.workspace;
    // Dereferences the kept sample, so this is called only after one has been kept. An error from
    // peakDataOf is passed through as the reason.
    const auto data = peakDataOf(*form.tracks.sample(), workspace.settings, workspace.constants, "the simulated sample");
    const auto fitted = data ? fitSamplePeaks(data.value(), {}) : Result<SamplePeaks>(data.error());
    return fitted ? peaksSummary(fitted.value()) : "No peaks: " + fitted.error().reason;
}

}  // namespace

void simulateTrackCountSample(MainForm& form)
{
    const auto inputs = trackCountInputs(form);
    // A refusal is shown and nothing on the form or in the panel changes.
    if (const auto* refusal = std::get_if<Message>(&inputs)) {
        form.host.showMessage(*refusal);
        return;
    }
    const TrackCountModel& model = std::get<TrackCountModel>(inputs);
    const std::vector<double> ages = form.workspace.syntheticAges();
    if (const auto refusal = checkTrackCountModel(model, ages, form.workspace.settings)) {
        form.host.showMessage(*refusal);
        return;
    }
    Workspace& workspace = form.workspace;
    // Counting draws from the workspace's generator.
    MeasuredData sample = simulateTrackCounts(model, ages, workspace.settings, workspace.constants, workspace.generator);
    MeasuredStatistics statistics = CALCnumbersDAT(sample, workspace.settings, workspace.constants);
    // The sample is kept before anything is shown, because the captions, outcome line and peaks
    // below all read it back from form.tracks.
    form.tracks.keep(std::move(sample), std::move(statistics));
    showStatistics(form, form.tracks.statistics().captions);
    form.labels.at("Label11").caption = outcomeText(*form.tracks.sample());
    form.labels.at("lblSimPeaks").caption = simulatedPeaksText(form);
    // Saving becomes possible only once a sample exists.
    form.controls.at("cmdSaveSim").enabled = true;
    refreshTrackCountOutputs(form);
    form.redrawPearsonPlot();
}

void saveSimulatedSample(MainForm& form)
{
    if (!form.tracks.sample())
        return;
    const std::string path
        = form.host.saveFile({kSimulatedFilter, 2, saveFolder(form), FileDialogKind::Save, "simulated.zir"});
    // An empty path from the dialog ends here with nothing written.
    if (path.empty())
        return;
    // On a failed write the message is shown and the outcome line keeps its last text.
    if (!writeDATAfile(path, *form.tracks.sample())) {
        form.host.showMessage(saveErrorMessage(path));
        return;
    }
    form.labels.at("Label11").caption = "Saved as " + displayText(fileNameOf(path)) + ".";
}

std::optional<PearsonSample> simulatedPearsonSample(const MainForm& form)
{
    const MeasuredStatistics& statistics = form.tracks.statistics();
    // Dereferences MeasSkew and MeasKurt only when drawMeasuredPoint says they are defined.
    if (!form.tracks.shown() || !form.tracks.sample() || !statistics.drawMeasuredPoint)
        return std::nullopt;
    return PearsonSample{*statistics.MeasSkew, *statistics.MeasKurt};
}

}  // namespace kelvara
