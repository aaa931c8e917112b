#pragma once

#include <vector>

#include "analysis/sample_peaks.h"
#include "data/track_simulation.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "model/synthesize.h"

namespace kelvara::fit_scenarios {

// The start model with the profile's nodes in use at the given percents of the plot width
// (bottom to top), and the elevation curve's at its own when given.
inline SynthesisModel scenario(const std::vector<double>& profile, const std::vector<double>& elevation = {})
{
    SynthesisModel model;
    setDefaultModel(model);
    model.sevenLayers = profile.size() == 7;
    placeNodesInUse(model.ProfNode, profile, model.sevenLayers, layout::pictProf.width);
    if (!elevation.empty())
        placeNodesInUse(model.ElevNode, elevation, model.sevenLayers, layout::pictElev.width);
    return model;
}

// The scenario's 100 synthetic ages on the axis.
inline std::vector<double> syntheticAges(SynthesisModel model, const AgeAxis& axis)
{
    SYNTHETIZE(model, axis);
    return {model.SyntAge.begin() + 1, model.SyntAge.begin() + 1 + kSyntheticGrains};
}

// A laboratory's counts of `grains` crystals drawn from the ages, with an extra-Poissonian
// coefficient of variation `cv` of the count ratio (a dispersion σ = √ln(1 + cv²)).
inline CountData countedSample(const std::vector<double>& ages, int grains, double cv, std::uint64_t seed)
{
    TrackCountModel counting;
    counting.crystals = grains;
    counting.extraPoissonError = 100 * cv;
    Settings settings;
    UniformGenerator generator(seed);
    const MeasuredData sample = simulateTrackCounts(counting, ages, settings, AgeConstants{}, generator);
    return std::get<CountData>(peakDataOf(sample, settings, AgeConstants{}, "simulated").value());
}

}  // namespace kelvara::fit_scenarios
