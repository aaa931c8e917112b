#pragma once

#include <array>
#include <span>

#include "model/synthesis_model.h"

namespace kelvara {

// Where the synthesis reads a curve for one grain: on the straight line through the nodes
// lowerNode and upperNode (slots), at `level` percent of the picture height, also beyond them.
struct CurveReading {
    int lowerNode = 0;
    int upperNode = 1;
    double lowerLevel = 0;
    double span = 100;
    double level = 0;

    // The curve's value there for node values x (twips, or any affine image of them such as ages).
    [[nodiscard]] double at(const std::array<double, kNodeSlots>& x) const
    {
        const double lower = x[lowerNode];
        return lower + (x[upperNode] - lower) / span * (level - lowerLevel);
    }
};

// One reading per synthetic grain, grain i at index i - 1.
using GrainReadings = std::array<CurveReading, kSyntheticGrains>;

// The elevation curve read at the percentiles 1..100 of the sediment.
[[nodiscard]] GrainReadings elevationReadings(bool sevenLayers);

// GrainElev(1..100): the elevation curve read at the percentiles, in percent of the maximum elevation.
[[nodiscard]] std::array<double, kSyntheticGrains + 1> grainElevations(const SynthesisModel& model);

// The profile read at the grains' elevations (percent of the maximum elevation, 1-based as
// GrainElev). The first segment whose selector range holds a grain's selector is taken.
[[nodiscard]] GrainReadings profileReadings(bool sevenLayers,
                                            const std::array<double, kSyntheticGrains + 1>& grainElevations);

// The profile read as profileReadings reads it at any elevations (percent of the maximum
// elevation), one reading each into `readings`: bedrock samples, or the grains of an elevation
// curve that a fit moves.
void readProfileAt(bool sevenLayers, std::span<const double> elevations, std::span<CurveReading> readings);

// The values of a resolution's nodes in use (bottom to top) at their slots, as CurveReading::at
// takes them; the slots not in use hold 0.
[[nodiscard]] std::array<double, kNodeSlots> valuesBySlot(bool sevenLayers, std::span<const double> values);

}  // namespace kelvara
