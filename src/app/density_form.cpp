/*
 * Shows the age-density window. update() rebuilds the measured and model estimates from the
 * workspace and the current DensityChoices, draws them with an optional histogram, and joins the
 * bandwidths or the refusal reasons into the status line. choose() stores new choices and calls
 * workspaceChanged() only when they differ from the old ones. dump() and figures() report only
 * what the last update() left in the members.
 */
#include "app/density_form.h"

#include "analysis/two_sample_tests.h"
#include "app/workspace.h"
#include "data/age_summary.h"
#include "data/grain_age_errors.h"
#include "platform/numbers.h"
#include "plots/palette.h"

namespace kelvara {
namespace {

// "h = 12.3 Ma (botev)", or "h = 0.081 (ln, silverman)", or "PDP".
std::string bandwidthText(const DensityEstimate& estimate)
{
    // None marks an estimate with no bandwidth, so the caption shows just "PDP".
    if (estimate.method == BandwidthMethod::None)
        return "PDP";
    // A log-scale bandwidth is in ln units with three decimals; otherwise it is in Ma with one.
    // For example, 12.34 with Botev gives "h = 12.3 Ma (botev)".
    return "h = " + formatMask(estimate.bandwidth, estimate.logScale ? "0.000" : "0.0")
        + (estimate.logScale ? " (ln, " : " Ma (") + bandwidthMethodName(estimate.method) + ")";
}

nlohmann::json estimateJson(const std::optional<DensityEstimate>& estimate)
{
    if (!estimate)
        return nullptr;
    // An estimate without a bandwidth writes null, not a number.
    return {{"bandwidth", estimate->method == BandwidthMethod::None ? nlohmann::json(nullptr)
                                                                     : nlohmann::json(estimate->bandwidth)},
            {"bandwidth_method", bandwidthMethodName(estimate->method)},
            {"points", estimate->x.size()}};
}

}  // namespace

std::string bandwidthMethodName(BandwidthMethod method)
{
    switch (method) {
    case BandwidthMethod::Botev:
        return "botev";
    case BandwidthMethod::Silverman:
        return "silverman";
    case BandwidthMethod::Given:
        return "given";
    case BandwidthMethod::None:
        return "";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

DensityForm::DensityForm(const Workspace& workspace) : m_workspace(workspace) {}

void DensityForm::choose(const DensityChoices& choices)
{
    // Equal choices return early, so nothing is recomputed or redrawn.
    if (choices == m_choices)
        return;
    m_choices = choices;
    workspaceChanged();
}

void DensityForm::update()
{
    DensityOptions options;
    options.logScale = m_choices.logScale;
    options.adaptive = m_choices.adaptive;
    std::vector<std::string> notes;

    const std::vector<double> measuredAgeList = measuredAges(m_workspace.sample);
    // Resetting first means a refused estimate leaves no curve rather than the previous one.
    m_measured.reset();
    if (!measuredAgeList.empty()) {
        // This initial value is only a placeholder: both branches below overwrite it.
        Result<DensityEstimate> estimate = LoadError{};
        if (m_choices.probabilityDensity) {
            // The probability density uses only the grains that have an error. With none of them,
            // a refusal reason is made here instead of calling probabilityDensity on empty input.
            const AgesWithErrors grains = agesWithErrors(m_workspace.sample, m_workspace.ageSummary.ageSE);
            estimate = grains.ages.empty()
                ? Result<DensityEstimate>(LoadError{"", 0, "no grain's age has an error"})
                : probabilityDensity(grains.ages, grains.errors, options);
        } else {
            estimate = kernelDensity(measuredAgeList, options);
        }
        if (estimate)
            m_measured = estimate.value();
        else
            notes.push_back("Measured: " + estimate.error().reason);
    }

    m_model.reset();
    const SynthesisModel& model = m_workspace.model;
    std::vector<double> modelAges;
    if (model.synthesized) {
        const std::span<const double> workingSet = workingSetAges(model);
        // The span is copied into a vector because modelAges stays in use for the histogram below.
        modelAges = m_choices.fullSyntheticSample ? m_workspace.syntheticAges()
                                                  : std::vector<double>(workingSet.begin(), workingSet.end());
        const Result<DensityEstimate> estimate = kernelDensity(modelAges, options);
        if (estimate)
            m_model = estimate.value();
        else
            notes.push_back("Model: " + estimate.error().reason);
    }

    DensityPicture picture;
    picture.logScale = m_choices.logScale;
    picture.binWidth = m_workspace.settings.BarWidth;
    picture.emptyText = "No sample to show yet.";
    const std::string modelName = m_choices.fullSyntheticSample ? "Model (synthetic sample)" : "Model (working set)";
    if (m_model) {
        picture.curves.push_back({m_model->x, m_model->density, qbColor(colors::kSynthetic), modelName});
        // Inserting at the front puts the model's bandwidth before everything else. The status
        // then reads, for example, "Model (working set): h = …; Measured: h = …", with any refusal
        // notes after the model's bandwidth.
        notes.insert(notes.begin(), modelName + ": " + bandwidthText(*m_model));
    }
    if (m_measured) {
        picture.curves.push_back({m_measured->x, m_measured->density, qbColor(colors::kMeasured),
                                  m_choices.probabilityDensity ? "Measured (PDP)" : "Measured"});
        notes.push_back("Measured: " + bandwidthText(*m_measured));
    }
    if (m_choices.histogram)
        picture.histogramAges = measuredAgeList.empty() ? modelAges : measuredAgeList;
    drawDensityPlot(m_surface, picture);

    m_status.clear();
    // Notes are joined with "; ", with no separator before the first one.
    for (const std::string& note : notes)
        m_status += (m_status.empty() ? "" : "; ") + note;
}

nlohmann::json DensityForm::dump() const
{
    return {{"visible", visible()},
            {"log", m_choices.logScale},
            {"adaptive", m_choices.adaptive},
            {"pdp", m_choices.probabilityDensity},
            {"full_synthetic", m_choices.fullSyntheticSample},
            {"histogram", m_choices.histogram},
            {"measured", estimateJson(m_measured)},
            {"model", estimateJson(m_model)},
            {"lblDensityStatus", m_status}};
}

std::vector<Figure> DensityForm::figures() const
{
    return {titledFigure(m_surface, "Age density")};
}

}  // namespace kelvara
