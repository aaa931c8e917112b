#include "app/main_form.h"

#include "app/track_count_actions.h"
#include "app/envelope_controls.h"
#include "platform/numbers.h"

namespace kelvara {

MainForm::MainForm(Workspace& document, Host& desktop)
    : workspace(document),
      host(desktop),
      controls(mainWindowControls()),
      labels(mainWindowLabels()),
      menus(mainWindowMenus()),
      windowHeight(layout::kWindowHeight)
{
    addEnvelopeControls(controls, labels);
    addTrackCountControls(controls, labels);
}

const Surface* MainForm::surface(const std::string& name) const
{
    for (const Surface* candidate : {&plots.surfaces.pictElev, &plots.surfaces.pictElevHoriBar, &plots.surfaces.pictProf,
                                     &plots.surfaces.pictProfVert, &plots.surfaces.pictDist, &plots.surfaces.pictVertBar,
                                     &plots.surfaces.pictRethati, &comparison.radial, &comparison.cdf, &power.surface})
        if (candidate->name() == name)
            return candidate;
    return nullptr;
}

std::vector<std::string> MainForm::surfaceNames() const
{
    return {"pictElev", "pictElevHoriBar", "pictProf", "pictProfVert", "pictDist",
            "pictVertBar", "pictRethati", "radial", "cdf", "power"};
}

std::string MainForm::caption(const std::string& label) const
{
    const auto found = labels.find(label);
    return found == labels.end() ? std::string() : found->second.caption;
}

void MainForm::setCaption(const std::string& label, const std::string& text)
{
    labels.at(label).caption = text;
}

double MainForm::captionValue(const std::string& label) const
{
    return val(caption(label));
}

void MainForm::enable(const std::string& name, bool enabled)
{
    if (const auto control = controls.find(name); control != controls.end())
        control->second.enabled = enabled;
    else
        labels.at(name).enabled = enabled;
}

void MainForm::recalculateFrom(ChainStep step)
{
    ChainHooks hooks;
    hooks.simulated = simulatedPearsonSample(*this);
    hooks.after = [this](ChainStep done) {
        if (done == ChainStep::Elevation)
            ringHoveredNode("pictElev");
        else if (done == ChainStep::Profile)
            ringHoveredNode("pictProf");
        else if (done == ChainStep::Synthesis)
            refreshTrackCountOutputs(*this);
        else if (done == ChainStep::Pearson)
            updateComparison();
    };
    recalculate(workspace, plots, step, hooks);
    showEnvelopeCaptions();
    showPlotCaptions();
}

void MainForm::showPlotCaptions()
{
    labels.at("lblBARside") = plots.lblBARside;
    setCaption("lblSynN", plots.synthetic.lblSynN);
    setCaption("lblSynMean", plots.synthetic.lblSynMean);
    setCaption("lblSynSD", plots.synthetic.lblSynSD);
    setCaption("lblSynSkew", plots.synthetic.lblSynSkew);
    setCaption("lblSynKurt", plots.synthetic.lblSynKurt);
}

void MainForm::showAxisCaptions()
{
    for (const char* label : {"lblFTyoung", "lblFTyoung2"})
        setCaption(label, workspace.axes.young);
    for (const char* label : {"lblFTold", "lblFTold2"})
        setCaption(label, workspace.axes.old);
    for (const char* label : {"lblMAXelev", "lblMAXelev2"})
        setCaption(label, workspace.axes.maxElevation);
}

void MainForm::redrawPearsonPlot()
{
    recalculateFrom(ChainStep::Pearson);
}

void MainForm::updateComparison()
{
    comparison.markOutOfDate();
    if (comparison.visible)
        refreshComparison();
}

void MainForm::refreshComparison()
{
    if (!comparison.current())
        comparison.update(workspace);
}

void MainForm::redrawModel()
{
    showAxisCaptions();
    dropEnvelope();
    drawModel(workspace, plots);
    for (const char* plot : {"pictElev", "pictProf"})
        ringHoveredNode(plot);
    labels.at("lblClickHere").visible = !workspace.model.synthesized;
    if (workspace.model.synthesized) {
        recalculateFrom(ChainStep::Synthesis);
        return;
    }
    // Before its first synthesis the window shows no synthetic sample, as after start-up.
    clearSynthesisPlots(plots);
    recalculateFrom(ChainStep::Pearson);
}

void MainForm::showMeasuredStatistics()
{
    workspace.computeMeasuredStatistics();
    const MeasuredCaptions& captions = workspace.statistics.captions;
    setCaption("lblDATn", captions.lblDATn);
    setCaption("lblDATmean", captions.lblDATmean);
    setCaption("lblDATsd", captions.lblDATsd);
    setCaption("lblDATskew", captions.lblDATskew);
    setCaption("lblDATkurt", captions.lblDATkurt);
    setCaption("lblDATdisp", captions.lblDATdisp);
    setCaption("lblDATkhi", captions.lblDATkhi);
    showAgeSummary();
    redrawMeasuredBars();
    updateComparison();
}

}  // namespace kelvara
