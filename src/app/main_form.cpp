/*
 * Implements MainForm's lookups and redraw sequences. Surfaces and figures are gathered from the
 * main plots first, then from each analysis window in windows.all() order. Captions and enabled
 * flags are read and written by name in the controls and labels maps. recalculateFrom is the hub:
 * it runs the recalculation chain with per-step hooks, then copies the envelope and plot captions
 * onto the labels. redrawModel and showMeasuredStatistics update the workspace, then go through it
 * or through the windows.
 */
#include "app/main_form.h"

#include "app/main_figures.h"
#include "app/track_count_actions.h"
#include "app/envelope_controls.h"
#include "platform/numbers.h"

namespace kelvara {

// The windows get a lambda that calls bandError on this form, so they read the "Add error" state
// live; the envelope and track-count controls then join the same maps.
MainForm::MainForm(Workspace& document, Host& desktop)
    : workspace(document),
      host(desktop),
      controls(mainWindowControls()),
      labels(mainWindowLabels()),
      menus(mainWindowMenus()),
      windows(workspace, host, [this] { return bandError(); }),
      windowHeight(layout::kWindowHeight)
{
    addEnvelopeControls(controls, labels);
    addTrackCountControls(controls, labels);
}

// The seven main surfaces are searched before the windows', and the first name match wins. An
// unknown name gives nullptr, which callers must check.
const Surface* MainForm::surface(const std::string& name) const
{
    const PlotSurfaces& own = plots.surfaces;
    for (const Surface* candidate : {&own.pictElev, &own.pictElevHoriBar, &own.pictProf, &own.pictProfVert,
                                     &own.pictDist, &own.pictVertBar, &own.pictRethati})
        if (candidate->name() == name)
            return candidate;
    for (const auto& window : windows.all())
        for (const Surface* candidate : window->surfaces())
            if (candidate->name() == name)
                return candidate;
    return nullptr;
}

std::vector<std::string> MainForm::surfaceNames() const
{
    // Same names and order as the search in surface().
    std::vector<std::string> names{"pictElev", "pictElevHoriBar", "pictProf", "pictProfVert", "pictDist",
                                   "pictVertBar", "pictRethati"};
    for (const auto& window : windows.all())
        for (const Surface* surface : window->surfaces())
            names.push_back(surface->name());
    return names;
}

std::vector<Figure> MainForm::figures() const
{
    // The four main figures come first, then each window's in windows.all() order.
    std::vector<Figure> all = mainFigures(workspace, plots);
    for (const auto& window : windows.all())
        for (Figure& figure : window->figures())
            all.push_back(std::move(figure));
    return all;
}

std::optional<std::string> MainForm::bandError() const
{
    // With the box cleared, no error is given whatever the text box holds; when it is checked, the
    // text is returned unparsed. at() throws std::out_of_range for an absent name.
    if (!controls.at("chkAddErr").checked)
        return std::nullopt;
    return controls.at("txtExtrPois").text;
}

std::string MainForm::caption(const std::string& label) const
{
    const auto found = labels.find(label);
    // An unknown label gives an empty caption rather than throwing.
    return found == labels.end() ? std::string() : found->second.caption;
}

void MainForm::setCaption(const std::string& label, const std::string& text)
{
    // Unlike caption(), writing to an unknown label throws std::out_of_range.
    labels.at(label).caption = text;
}

double MainForm::captionValue(const std::string& label) const
{
    return val(caption(label));
}

void MainForm::enable(const std::string& name, bool enabled)
{
    // Controls are searched before labels; a name in neither throws std::out_of_range.
    if (const auto control = controls.find(name); control != controls.end())
        control->second.enabled = enabled;
    else
        labels.at(name).enabled = enabled;
}

void MainForm::recalculateFrom(ChainStep step)
{
    ChainHooks hooks;
    hooks.simulated = simulatedPearsonSample(*this);
    // Runs after each finished step. Elevation and Profile redraw the hovered node's ring on the
    // repainted plot, Synthesis refreshes the track-count outputs, and Pearson tells the analysis
    // windows. Other steps add nothing.
    hooks.after = [this](ChainStep done) {
        if (done == ChainStep::Elevation)
            ringHoveredNode("pictElev");
        else if (done == ChainStep::Profile)
            ringHoveredNode("pictProf");
        else if (done == ChainStep::Synthesis)
            refreshTrackCountOutputs(*this);
        else if (done == ChainStep::Pearson)
            windows.workspaceChanged();
    };
    recalculate(workspace, plots, step, hooks);
    // Captions are copied after the whole chain, so the labels show its final state.
    showEnvelopeCaptions();
    showPlotCaptions();
}

void MainForm::showPlotCaptions()
{
    // lblBARside is replaced whole, not only its caption as with the synthetic labels.
    labels.at("lblBARside") = plots.lblBARside;
    setCaption("lblSynN", plots.synthetic.lblSynN);
    setCaption("lblSynMean", plots.synthetic.lblSynMean);
    setCaption("lblSynSD", plots.synthetic.lblSynSD);
    setCaption("lblSynSkew", plots.synthetic.lblSynSkew);
    setCaption("lblSynKurt", plots.synthetic.lblSynKurt);
}

void MainForm::showAxisCaptions()
{
    // Each axis limit is shown on two labels, kept equal here.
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

void MainForm::redrawModel()
{
    // The order is captions, then the envelope is dropped, the model drawn, and the rings redone
    // on both model plots; only then does the chain run.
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
    // The statistics are recomputed before their captions are read, and the windows are told last
    // so they see the new values.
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
    windows.workspaceChanged();
}

}  // namespace kelvara
