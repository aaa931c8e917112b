#include "app/main_form.h"

#include "app/track_count_actions.h"

#include <cmath>

#include "app/envelope_controls.h"
#include "data/load_messages.h"
#include "data/age_summary.h"
#include "data/measured_ages.h"
#include "elevation/elevation_plot.h"
#include "elevation/elevation_scales.h"
#include "plots/envelope_plot.h"
#include "plots/measured_histogram.h"
#include "plots/profile_plot.h"
#include "model/nodes.h"
#include "model/synthetic_statistics.h"
#include "platform/numbers.h"

namespace kelvara {

MainForm::MainForm(SharedState& sharedState, Host& desktop)
    : shared(sharedState),
      host(desktop),
      surfaces(makePlotSurfaces()),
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
    for (const Surface* candidate : {&surfaces.pictElev, &surfaces.pictElevHoriBar, &surfaces.pictProf,
                                     &surfaces.pictProfVert, &surfaces.pictDist, &surfaces.pictVertBar,
                                     &surfaces.pictRethati, &comparison.radial, &comparison.cdf, &power.surface})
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

AgeAxis MainForm::ageAxis() const
{
    return AgeAxis{captionValue("lblFTyoung"), captionValue("lblFTold")};
}

// The recalculation chain: each step runs the next.

void MainForm::recalculateFromElevation()
{
    Redraw_Elev(model, shared.elevation.hypsometry, shared.switches, surfaces.pictElev);
    ringHoveredNode("pictElev");
    recalculateFromProfile();
}

void MainForm::recalculateFromProfile()
{
    Redraw_Profile(model, shared.switches, surfaces.pictElev.width(), surfaces.pictProf);
    ringHoveredNode("pictProf");
    recalculateFromSynthesis();
}

void MainForm::recalculateFromSynthesis()
{
    dropEnvelope();
    SYNTHETIZE(model, ageAxis());
    refreshTrackCountOutputs(*this);
    BARplot();
}

void MainForm::BARplot()
{
    countBars(histogram, model, ageAxis(), shared.settings.BarWidth);
    drawHistogram();
    const SyntheticCaptions captions = CALCnumbersSYNT(model).captions;
    setCaption("lblSynN", captions.lblSynN);
    setCaption("lblSynMean", captions.lblSynMean);
    setCaption("lblSynSD", captions.lblSynSD);
    setCaption("lblSynSkew", captions.lblSynSkew);
    setCaption("lblSynKurt", captions.lblSynKurt);
    redrawPearsonPlot();
}

void MainForm::drawHistogram()
{
    const std::vector<double> measured
        = shared.switches.ShowMeasuredBars == 1 ? measuredAges(shared.sample) : std::vector<double>{};
    drawBarsWithMeasured(histogram, {measured, model.Nsel}, ageAxis(), shared.settings.BarWidth, surfaces.pictDist,
                         surfaces.pictVertBar, loadedPlotPlaces().pictVertBar, labels.at("lblBARside"));
    if (envelope)
        drawEnvelopeBands(histogram, envelope->bars, surfaces.pictDist);
}

void MainForm::redrawPearsonPlot()
{
    std::optional<PearsonSample> synthetic;
    if (model.synthesized) {
        const SyntheticStatistics statistics = CALCnumbersSYNT(model).statistics;
        if (statistics.SynSkew && statistics.SynKurt)
            synthetic = PearsonSample{*statistics.SynSkew, *statistics.SynKurt};
    }
    std::optional<PearsonSample> measured;
    if (shared.statistics.drawMeasuredPoint)
        measured = PearsonSample{*shared.statistics.MeasSkew, *shared.statistics.MeasKurt};
    RETHATIplot(surfaces.pictRethati, synthetic, measured, mapping, envelopeCloud(),
                         simulatedPearsonSample(*this));
    updateComparison();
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
        comparison.update(model, shared);
}

void MainForm::drawElevationScales()
{
    DrawElevScales(caption("lblMAXelev"), surfaces.pictElev.width(), surfaces.pictProf.height(),
                            surfaces.pictElevHoriBar, surfaces.pictProfVert);
}

void MainForm::redrawModel()
{
    dropEnvelope();
    drawElevationScales();
    // Without a scale (no rows) the rows keep their places; there is nothing to draw either way.
    static_cast<void>(placeHypsometry(shared.elevation.hypsometry, captionValue("lblMAXelev"),
                                      surfaces.pictElev.width(), surfaces.pictElev.height()));
    drawElevationPlot(model, shared.elevation.hypsometry, shared.switches, surfaces.pictElev);
    drawProfilePlot(model, shared.switches, surfaces.pictElev.width(), kReferenceTwipsPerPixel, surfaces.pictProf);
    for (const char* plot : {"pictElev", "pictProf"})
        ringHoveredNode(plot);
    labels.at("lblClickHere").visible = !model.synthesized;
    if (model.synthesized) {
        recalculateFromSynthesis();
        return;
    }
    // Before its first synthesis the window shows no synthetic sample, as after start-up.
    histogram = Histogram{};
    surfaces.pictDist.cls();
    surfaces.pictVertBar.cls();
    labels.at("lblBARside") = mainWindowLabels().at("lblBARside");
    for (const char* label : {"lblSynN", "lblSynMean", "lblSynSD", "lblSynSkew", "lblSynKurt"})
        setCaption(label, "");
    redrawPearsonPlot();
}

void MainForm::showMeasuredStatistics()
{
    shared.statistics = CALCnumbersDAT(shared.sample, shared.settings, shared.constants);
    const MeasuredCaptions& captions = shared.statistics.captions;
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
