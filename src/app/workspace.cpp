/*
 * Carries out the workspace's changes to its model, sample, axes, elevation curve, profile fit and
 * catchment. Most changes that alter the synthetic sample call dropEnvelope first. dropEnvelope
 * bumps m_envelopeInputs and discards any kept envelope, and keepEnvelope accepts an envelope only
 * while that counter still matches the value it was computed for. Axis limits are held as caption
 * text, written with plainText and read back with val. A profile fit or bedrock fit is applied by
 * placing its nodes on the model's curves and then moving the remembered click onto its node.
 */
#include "app/workspace.h"

#include "data/measured_ages.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "model/working_set.h"
#include "catchment/bedrock_fit.h"
#include "elevation/elevation_plot.h"
#include "plots/click_bands.h"
#include "plots/profile_plot.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace kelvara {

AgeAxis Workspace::ageAxis() const
{
    // Both limits are parsed from their caption texts each time.
    return AgeAxis{val(axes.young), val(axes.old)};
}

void Workspace::setAgeAxis(const AgeAxis& ages)
{
    axes.young = plainText(ages.young);
    axes.old = plainText(ages.old);
}

std::vector<double> Workspace::syntheticAges() const
{
    // SyntAge is indexed from 1; elements 1 to kSyntheticGrains are copied. Without a synthesis
    // the list is empty.
    if (!model.synthesized)
        return {};
    return std::vector<double>(model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains);
}

void Workspace::applyElevationClick(double x, double y)
{
    dropEnvelope();
    model.ElevClickX = static_cast<float>(x);
    model.ElevClickY = static_cast<float>(y);
}

void Workspace::applyProfileClick(double x, double y)
{
    dropEnvelope();
    model.ProfClickX = static_cast<float>(x);
    model.ProfClickY = static_cast<float>(y);
}

void Workspace::setResolution(bool sevenLayers)
{
    dropEnvelope();
    // Only a real change of resolution places the unused nodes on the curve and discards the fit.
    if (model.sevenLayers != sevenLayers) {
        placeUnusedNodesOnCurve(model.ElevNode, model.sevenLayers);
        placeUnusedNodesOnCurve(model.ProfNode, model.sevenLayers);
        // The fit's nodes are those of the other resolution.
        m_profileFit.reset();
    }
    model.sevenLayers = sevenLayers;
}

void Workspace::synthesize()
{
    dropEnvelope();
    SYNTHETIZE(model, ageAxis());
}

void Workspace::degradeWorkingSet(const Degradation& degradation)
{
    // Draws from the workspace's generator; the envelope is not dropped here.
    degrade(model, degradation, generator);
}

void Workspace::useRepresentativeWorkingSet()
{
    // A sample with no grains passes false as the second argument.
    useRepresentativeSubset(model, workingSetSizeFor(sample.Ngrain, sample.Ngrain > 0));
}

void Workspace::followGrainCount(int ngrain)
{
    // Passes true even for zero grains, so a loaded empty sample also sets the size.
    useRepresentativeSubset(model, workingSetSizeFor(ngrain, true));
}

std::vector<Message> Workspace::replaceSample(SampleLoad load, const std::string& path, const std::string& kind)
{
    files.data = path;
    files.dataKind = kind;
    // The load's settings change is applied before the new sample takes the old one's place.
    load.settingsChange.applyTo(settings);
    sample = std::move(load.sample);
    sample.FileTitle = displayText(fileNameOf(path));
    // A loaded sample, even an empty one, sets the working set's size.
    followGrainCount(sample.Ngrain);
    dropEnvelope();
    // The fit belonged to the previous sample and is discarded with it.
    m_profileFit.reset();
    return std::move(load.notices);
}

void Workspace::computeMeasuredStatistics()
{
    statistics = CALCnumbersDAT(sample, settings, constants);
    // Without grains the age summary is reset to its default rather than computed.
    ageSummary = sample.Ngrain > 0 ? summarizeAges(sample, settings, constants) : AgeSummary{};
}

void Workspace::replaceElevation(ElevationFile loaded, const std::string& path)
{
    elevation = std::move(loaded);
    files.elevation = path;
    axes.maxElevation = elevation.maxCaption;
}

void Workspace::applyOptions(const OptionsApplied& applied)
{
    dropEnvelope();
    // All three axis captions are replaced together.
    axes = AxisCaptions{applied.youngCaption, applied.oldCaption, applied.maxElevCaption};
    settings.BarWidth = applied.barWidth;
    switches.ShowHorizLines = applied.showHorizLines ? 1 : 0;
    switches.ShowFreqDist = applied.showFreqDist ? 1 : 0;
    switches.ShowMeasuredBars = applied.showMeasuredBars ? 1 : 0;
    // Without a scale (no rows) the rows keep their places; there is nothing to draw either way.
    static_cast<void>(placeHypsometry(elevation.hypsometry, val(axes.maxElevation), layout::pictElev.width,
                                      layout::pictElev.height));
}

void Workspace::applyProfileFit(std::shared_ptr<const ProfileFit> fit)
{
    dropEnvelope();
    setAgeAxis(fit->axis);
    const double width = layout::pictProf.width;
    std::vector<double> percent;
    for (const double age : fit->bestAges)
        percent.push_back((age - fit->axis.young) / (fit->axis.old - fit->axis.young) * 100);
    placeNodesInUse(model.ProfNode, percent, model.sevenLayers, width);
    followProfileClick();
    // The elevation nodes are placed only when the fit moved them.
    if (fit->movedElevation()) {
        placeNodesInUse(model.ElevNode, fit->bestElevation, model.sevenLayers, layout::pictElev.width);
        followElevationClick();
    }
    m_profileFit = std::move(fit);
}

void Workspace::followProfileClick()
{
    // When the remembered click height falls in a node's band, the click moves sideways onto that
    // node's position. Otherwise it stays where it is.
    if (const auto node = nodeOfClick(profileBands(model.sevenLayers), model.ProfClickY, layout::pictProf.height))
        model.ProfClickX = static_cast<float>(model.ProfNode[0][static_cast<std::size_t>(*node)]);
}

void Workspace::followElevationClick()
{
    if (const auto node = nodeOfClick(elevationBands(model.sevenLayers), model.ElevClickY, layout::pictElev.height))
        model.ElevClickX = static_cast<float>(model.ElevNode[0][static_cast<std::size_t>(*node)]);
}

void Workspace::replaceCatchment(std::shared_ptr<const LoadedCatchment> catchment)
{
    // The catchment's reference curve replaces the elevation data. useCatchmentCurve and
    // fitProfileToBedrock later dereference m_catchment without a check, so they need a catchment
    // loaded through here.
    elevation = catchment->catchment.curve.reference;
    // The hypsometry now comes from the catchment, which a scenario reopens by its own inputs.
    files.elevation.clear();
    axes.maxElevation = elevation.maxCaption;
    m_catchment = std::move(catchment);
}

void Workspace::useCatchmentCurve()
{
    dropEnvelope();
    const CatchmentCurve& curve = m_catchment->catchment.curve;
    axes.maxElevation = plainText(curve.elevAxisMax);
    static_cast<void>(placeHypsometry(elevation.hypsometry, curve.elevAxisMax, layout::pictElev.width,
                                      layout::pictElev.height));
    // Both the seven-layer and the eleven-layer nodes are set, so either resolution shows the
    // catchment curve.
    placeNodesInUse(model.ElevNode, curve.nodes7, true, layout::pictElev.width);
    placeNodesInUse(model.ElevNode, curve.nodes11, false, layout::pictElev.width);
    followElevationClick();
}

std::vector<std::string> Workspace::fitProfileToBedrock()
{
    dropEnvelope();
    std::vector<double> elevations;
    for (const int slot : nodesInUse(model.sevenLayers))
        elevations.push_back(nodeLevel(slot) / 100.0 * val(axes.maxElevation));
    BedrockFit fit = fitBedrockProfile(m_catchment->bedrock, elevations, ageAxis());
    setAgeAxis(fit.axis);
    placeNodesInUse(model.ProfNode, fit.prof, model.sevenLayers, layout::pictProf.width);
    followProfileClick();
    return std::move(fit.notices);
}

bool Workspace::dropEnvelope()
{
    // The counter is bumped even when no envelope is kept, so an envelope still being computed
    // from older inputs is refused later. Returns whether one was discarded.
    ++m_envelopeInputs;
    if (!m_envelope)
        return false;
    m_envelope.reset();
    return true;
}

bool Workspace::keepEnvelope(Envelope envelope, std::uint64_t inputs)
{
    // An envelope computed for older inputs is refused and the kept state is unchanged.
    if (inputs != m_envelopeInputs)
        return false;
    m_envelope = std::make_shared<const Envelope>(std::move(envelope));
    return true;
}

}  // namespace kelvara
