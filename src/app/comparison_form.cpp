#include "app/comparison_form.h"

#include "app/workspace.h"
#include "plots/cdf_plot.h"
#include "plots/comparison_layout.h"
#include "plots/radial_plot.h"
#include "model/synthetic_statistics.h"

namespace kelvara {
namespace {

constexpr double kMargin = 120;
constexpr double kPanelTop = kMargin + 4320 + kMargin;
constexpr double kRowHeight = 300;
constexpr double kCaptionWidth = 1320;
constexpr double kValueWidth = 3000;
constexpr double kTestsLeft = kMargin + 4320 + kMargin;
constexpr double kTestsWidth = 5400;
constexpr double kStatusTop = kPanelTop + 3 * kRowHeight + 240;

Label label(std::string caption, double left, double top, double width)
{
    return Label{std::move(caption), left, top, width, kRowHeight - 60};
}

LabelMap comparisonLabels()
{
    LabelMap labels;
    const char* const rows[][2] = {{"CentralAge", "Central age:"}, {"Dispersion", "Dispersion:"},
                                   {"PooledAge", "Pooled age:"}};
    for (int row = 0; row < 3; ++row) {
        const std::string name = std::string("lbl") + rows[row][0];
        const double top = kPanelTop + row * kRowHeight;
        labels[name + "Caption"] = label(rows[row][1], kMargin, top, kCaptionWidth);
        labels[name] = label("", kMargin + kCaptionWidth, top, kValueWidth);
    }
    labels["lblKolmogorovSmirnov"] = label("", kTestsLeft, kPanelTop, kTestsWidth);
    labels["lblKuiper"] = label("", kTestsLeft, kPanelTop + kRowHeight, kTestsWidth);
    labels["lblComparisonStatus"] = label("", kMargin, kStatusTop, kComparisonWindowWidth - 2 * kMargin);
    return labels;
}

// The measured ages when the sample has any, else nothing.
std::vector<double> comparableAges(const Workspace& workspace)
{
    return workspace.sample.Ngrain > 0 ? measuredAges(workspace.sample) : std::vector<double>{};
}

}  // namespace

ComparisonForm::ComparisonForm(const Workspace& workspace)
    : radial(makeRadialSurface()), cdf(makeCdfSurface()), labels(comparisonLabels()), m_workspace(workspace)
{
}

void ComparisonForm::open()
{
    m_visible = true;
    refresh();
}

void ComparisonForm::workspaceChanged()
{
    m_current = false;
    if (m_visible)
        refresh();
}

void ComparisonForm::refresh()
{
    if (!m_current)
        update();
}

nlohmann::json ComparisonForm::dump() const
{
    nlohmann::json captions = nlohmann::json::object();
    for (const auto& [name, label] : labels)
        captions[name] = label.caption;
    return {{"visible", m_visible}, {"captions", captions}};
}

std::string ComparisonForm::caption(const std::string& label) const
{
    const auto found = labels.find(label);
    return found == labels.end() ? std::string() : found->second.caption;
}

void ComparisonForm::setCaption(const std::string& label, const std::string& text)
{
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
    m_tests = compareSamples(workingSet, measured);

    const std::optional<double> syntheticMean
        = model.synthesized ? CALCnumbersSYNT(model).statistics.SynMean : std::nullopt;
    drawRadialPlot(countedGrains(workspace.sample), m_summary.central, syntheticMean, workspace.constants.LambdaD, radial);
    drawCdfPlot(workingSet, measured, m_tests, cdf);

    const AgeSummaryCaptions ages = ageSummaryCaptions(m_summary);
    setCaption("lblCentralAge", ages.centralAge);
    setCaption("lblDispersion", ages.dispersion);
    setCaption("lblPooledAge", ages.pooledAge);
    setCaption("lblKolmogorovSmirnov",
               m_tests ? kolmogorovSmirnovText(m_tests->ks) + (m_tests->ks.exact ? "" : " (asymptotic)") : "");
    setCaption("lblKuiper", m_tests ? kuiperText(m_tests->kuiper) + " (asymptotic)" : "");
    setCaption("lblComparisonStatus", measured.empty() ? kNoMeasuredSample
                                          : !model.synthesized ? kNoSyntheticSample
                                                               : "");
    m_current = true;
}

}  // namespace kelvara
