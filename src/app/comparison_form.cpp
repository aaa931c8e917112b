/*
 * Runs the comparison window: it tests the synthetic working set against the measured ages with
 * Kolmogorov–Smirnov and Kuiper, fits age peaks to the measured sample, and shows the results on a
 * radial plot, a cumulative plot and a grid of captions. update() reads the workspace, calls
 * fitPeaks(), draws both plots and writes every caption. fitPeaks() keeps its last inputs and fits
 * again only when the sample, the settings or the peak choice changed. The labels are built once
 * with fixed names, so setCaption throws for any other name while caption() returns empty.
 */
#include "app/comparison_form.h"

#include "analysis/binomial_mixture.h"
#include "app/workspace.h"
#include "plots/cdf_plot.h"
#include "plots/comparison_layout.h"
#include "plots/radial_plot.h"
#include "model/synthetic_statistics.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr double kMargin = 120;
// Caption rows start below a 4320-unit band between two margins: 120 + 4320 + 120 = 4560.
constexpr double kPanelTop = kMargin + 4320 + kMargin;
constexpr double kRowHeight = 300;
constexpr double kCaptionWidth = 1320;
constexpr double kValueWidth = 3000;
constexpr double kTestsLeft = kMargin + 4320 + kMargin;
constexpr double kTestsWidth = 5400;
// Below the tests, the peak table: a title row and one row a peak.
constexpr double kPeaksTop = kPanelTop + 2 * kRowHeight + 120;
// The status line sits below the peak title row and kPeakRows peak rows, with a further 240 gap.
constexpr double kStatusTop = kPeaksTop + (kPeakRows + 1) * kRowHeight + 240;

Label label(std::string caption, double left, double top, double width)
{
    // Each label is 60 shorter than its row, which leaves a gap between rows.
    return Label{std::move(caption), left, top, width, kRowHeight - 60};
}

LabelMap comparisonLabels()
{
    LabelMap labels;
    const char* const rows[][2] = {{"CentralAge", "Central age:"}, {"Dispersion", "Dispersion:"},
                                   {"PooledAge", "Pooled age:"}};
    // Each of the three rows gets a caption label on the left and an empty value label beside it,
    // named lbl<Name>Caption and lbl<Name>; row 1 sits at 4560 + 300 = 4860.
    for (int row = 0; row < 3; ++row) {
        const std::string name = std::string("lbl") + rows[row][0];
        const double top = kPanelTop + row * kRowHeight;
        labels[name + "Caption"] = label(rows[row][1], kMargin, top, kCaptionWidth);
        labels[name] = label("", kMargin + kCaptionWidth, top, kValueWidth);
    }
    labels["lblKolmogorovSmirnov"] = label("", kTestsLeft, kPanelTop, kTestsWidth);
    labels["lblKuiper"] = label("", kTestsLeft, kPanelTop + kRowHeight, kTestsWidth);
    labels["lblPeaksTitle"] = label("", kTestsLeft, kPeaksTop, kTestsWidth);
    // Peak rows are numbered from 1, so row r sits r rows below the title.
    for (int row = 1; row <= kPeakRows; ++row)
        labels["lblPeak" + std::to_string(row)] = label("", kTestsLeft, kPeaksTop + row * kRowHeight, kTestsWidth);
    labels["lblComparisonStatus"] = label("", kMargin, kStatusTop, kComparisonWindowWidth - 2 * kMargin);
    return labels;
}

std::string valueWithError(double value, const std::optional<double>& error, const char* mask)
{
    // The error is appended with the same mask only when present: 24.37 with 0.69 gives "24.37 ±
    // 0.69".
    return formatMask(value, mask) + (error ? " ± " + formatMask(*error, mask) : std::string());
}

// "24.37 ± 0.69 Ma (± 1.21 with ζ, ρD), 61.5 ± 5.0 %": the counting error, the error with the
// calibration's where it is known, the share; σ and μ for the minimum age.
std::string peakRow(const AgePeak& peak, const SamplePeaks& fitted)
{
    std::string row = valueWithError(peak.age, peak.ageSE, "0.00") + " Ma"
        + (peak.ageSEWithCalibration ? " (± " + formatMask(*peak.ageSEWithCalibration, "0.00") + " with ζ, ρD)"
                                     : std::string())
        + ", "
        + valueWithError(100 * peak.proportion, peak.proportionSE ? std::optional<double>(100 * *peak.proportionSE)
                                                                  : std::nullopt,
                         "0.0")
        + " %";
    // σ and μ are values of the whole fit, not of one peak, so every row repeats them when they
    // are set.
    if (fitted.sigma)
        row += ", σ " + formatMask(*fitted.sigma, "0.00");
    if (fitted.muAge)
        row += ", μ " + formatMask(*fitted.muAge, "0.00") + " Ma";
    return row;
}

// The measured ages when the sample has any, else nothing.
std::vector<double> comparableAges(const Workspace& workspace)
{
    // With no grains the ages are not read at all; the empty result leaves compareSamples absent
    // and the status showing kNoMeasuredSample.
    return workspace.sample.Ngrain > 0 ? measuredAges(workspace.sample) : std::vector<double>{};
}

}  // namespace

const std::vector<PeakChoiceItem>& peakChoiceItems()
{
    // Built on the first call and kept. The first item, "Peaks by BIC", carries a default choice;
    // one item follows for each peak count up to kMostMixtureComponents, then the two minimum-age
    // models.
    static const std::vector<PeakChoiceItem> items = [] {
        std::vector<PeakChoiceItem> list{{"Peaks by BIC", {}}};
        for (int k = 1; k <= kMostMixtureComponents; ++k)
            list.push_back({std::to_string(k) + (k == 1 ? " peak" : " peaks"), {PeakChoice::Model::Mixture, k}});
        list.push_back({"Minimum age (3 parameters)", {PeakChoice::Model::MinimumAge3, std::nullopt}});
        list.push_back({"Minimum age (4 parameters)", {PeakChoice::Model::MinimumAge4, std::nullopt}});
        return list;
    }();
    return items;
}

ComparisonForm::ComparisonForm(const Workspace& workspace)
    : radial(makeRadialSurface()), cdf(makeCdfSurface()), labels(comparisonLabels()), m_workspace(workspace)
{
}

void ComparisonForm::choosePeaks(const PeakChoice& choice)
{
    // An unchanged choice does nothing; a new one is handled as a workspace change.
    if (choice == m_peakChoice)
        return;
    m_peakChoice = choice;
    workspaceChanged();
}

// Fits the chosen peaks to the sample's counts, or to its ages with errors, when the sample, the
// settings or the choice changed.
void ComparisonForm::fitPeaks()
{
    // Compared in place: the copy is taken only when the fit is made again.
    if (m_fitted && m_fitted->choice == m_peakChoice && m_fitted->sample == m_workspace.sample
        && m_fitted->settings == m_workspace.settings)
        return;
    // The inputs are stored and the old peaks dropped before any refusal. A failed fit is then not
    // tried again until something changes, and no stale peaks are drawn.
    m_fitted = FittedInputs{m_workspace.sample, m_workspace.settings, m_peakChoice};
    m_peaks.reset();
    const MeasuredData& sample = m_workspace.sample;
    if (sample.Ngrain == 0) {
        showPeaks("No peaks: no measured sample is loaded.");
        return;
    }
    const auto data = peakDataOf(sample, m_workspace.settings, m_workspace.constants, sample.FileTitle);
    // A failure of peakDataOf is carried into the same Result, so one refusal path serves both
    // steps.
    auto fitted = data ? fitSamplePeaks(data.value(), m_peakChoice) : Result<SamplePeaks>(data.error());
    if (fitted)
        m_peaks = std::move(fitted.value());
    showPeaks(fitted ? "" : "No peaks: " + fitted.error().reason);
}

void ComparisonForm::showPeaks(const std::string& refusal)
{
    setCaption("lblPeaksTitle", m_peaks ? "Peaks (" + peakChoiceText(*m_peaks) + "), age and share:" : refusal);
    for (int row = 1; row <= kPeakRows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        // Rows beyond the fitted peaks are cleared, so a fit with fewer peaks than kPeakRows
        // leaves those rows blank.
        setCaption("lblPeak" + std::to_string(row),
                   m_peaks && index < m_peaks->peaks.size() ? peakRow(m_peaks->peaks[index], *m_peaks) : "");
    }
}

nlohmann::json ComparisonForm::dump() const
{
    nlohmann::json captions = nlohmann::json::object();
    for (const auto& [name, label] : labels)
        captions[name] = label.caption;
    // Captions are keyed by label name, together with whether the window is shown.
    return {{"visible", visible()}, {"captions", captions}};
}

std::string ComparisonForm::caption(const std::string& label) const
{
    const auto found = labels.find(label);
    // An unknown label reads as empty here, whereas setCaption throws.
    return found == labels.end() ? std::string() : found->second.caption;
}

void ComparisonForm::setCaption(const std::string& label, const std::string& text)
{
    // at() throws for any label that comparisonLabels did not create.
    labels.at(label).caption = text;
}

void ComparisonForm::update()
{
    const Workspace& workspace = m_workspace;
    const SynthesisModel& model = workspace.model;
    m_summary = workspace.ageSummary;
    const std::vector<double> measured = comparableAges(workspace);
    // Before the first synthesis the working set holds no ages of a sample yet.
    const std::span<const double> workingSet
        = model.synthesized ? workingSetAges(model) : std::span<const double>{};
    // Absent when either side is empty, so before the first synthesis or without a sample both
    // test captions are blank.
    m_tests = compareSamples(workingSet, measured);

    const std::optional<double> syntheticMean
        = model.synthesized ? CALCnumbersSYNT(model).statistics.SynMean : std::nullopt;
    fitPeaks();
    // fitPeaks() has just run, so the radial plot shows the peaks of the current sample and
    // choice, or none if the fit was refused.
    drawRadialPlot(countedGrains(workspace.sample), m_summary.central, syntheticMean, workspace.constants.LambdaD, radial,
                   m_peaks ? &*m_peaks : nullptr);
    drawCdfPlot(workingSet, measured, m_tests, cdf);

    const AgeSummaryCaptions ages = ageSummaryCaptions(m_summary);
    setCaption("lblCentralAge", ages.centralAge);
    setCaption("lblDispersion", ages.dispersion);
    setCaption("lblPooledAge", ages.pooledAge);
    setCaption("lblKolmogorovSmirnov",
               m_tests ? kolmogorovSmirnovText(m_tests->ks) + (m_tests->ks.exact ? "" : " (asymptotic)") : "");
    setCaption("lblKuiper", m_tests ? kuiperText(m_tests->kuiper) + " (asymptotic)" : "");
    // When both are missing, the missing measured sample is reported rather than the missing
    // synthesis.
    setCaption("lblComparisonStatus", measured.empty() ? kNoMeasuredSample
                                          : !model.synthesized ? kNoSyntheticSample
                                                               : "");
}

std::vector<Figure> ComparisonForm::figures() const
{
    // Radial plot first, then the cumulative plot, each with its title.
    return {titledFigure(radial, "Radial plot"), titledFigure(cdf, "Cumulative age distributions")};
}

}  // namespace kelvara
