#pragma once

#include <random>
#include <vector>

#include "analysis/bedrock_likelihood.h"
#include "analysis/sample_peaks.h"
#include "data/track_simulation.h"
#include "model/curve_readings.h"
#include "model/layout.h"
#include "model/nodes.h"
#include "model/synthesize.h"

namespace kelvara::fit_scenarios {

// Whether the statistical runs go the full length: in an optimised build without sanitizers; other
// builds run them short, through the same code.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLongRuns = true;
#else
inline constexpr bool kLongRuns = false;
#endif

// The age axis of the fits' scenarios, and the drawn diagonal of 7 layers (node levels, percent).
inline const AgeAxis kFitAxis{50, 250};
inline const std::vector<double> kDiagonal{0, 10, 30, 50, 70, 90, 100};

// An age given in percent of the fits' axis.
inline double ageOf(double percent)
{
    return kFitAxis.young + percent / 100 * (kFitAxis.old - kFitAxis.young);
}

// A profile read by hand: straight between node ages at their levels (percent of the elevation
// axis, bottom to top), as the synthesis reads it away from the first percent above an interior node.
inline double straightBetween(const std::vector<double>& levels, const std::vector<double>& ages, double elevation)
{
    std::size_t k = 0;
    while (k + 2 < levels.size() && elevation > levels[k + 1])
        ++k;
    return ages[k] + (ages[k + 1] - ages[k]) * (elevation - levels[k]) / (levels[k + 1] - levels[k]);
}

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

// Bedrock ages of the scenario's profile: `count` samples evenly from 2 to 98 % of the elevation
// axis, each the profile read there as the synthesis reads it plus a Gaussian error of `se` Ma.
inline std::vector<BedrockAge> bedrockAges(const SynthesisModel& model, const AgeAxis& axis, int count, double se,
                                           std::uint64_t seed)
{
    std::vector<double> nodeAges;
    for (const int slot : nodesInUse(model.sevenLayers))
        nodeAges.push_back(axis.young + model.ProfNode[0][slot] / layout::pictProf.width * (axis.old - axis.young));
    std::vector<double> elevations;
    for (int j = 0; j < count; ++j)
        elevations.push_back(2 + 96.0 * j / (count - 1));
    std::vector<CurveReading> readings(elevations.size());
    readProfileAt(model.sevenLayers, elevations, readings);
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
    std::normal_distribution<double> error(0, se);
    std::vector<BedrockAge> samples;
    for (std::size_t j = 0; j < elevations.size(); ++j)
        samples.push_back({elevations[j], readings[j].at(valuesBySlot(model.sevenLayers, nodeAges)) + error(generator), se});
    return samples;
}

}  // namespace kelvara::fit_scenarios
