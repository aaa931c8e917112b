#pragma once

#include <optional>
#include <span>

#include "model/envelope.h"

#include "plots/surface.h"

namespace kelvara {

// Where the Pearson diagram puts beta1 and beta2, in fractions of the picture: x of beta1 = 0
// and width per unit of beta1; y of beta2 = 1 (from the top) and height per unit of beta2.
struct RethatiMapping {
    double RethatiX0 = 0.1372;
    double RethatiXk = 0.201;
    double RethatiY0 = 0.0286;
    double RethatiYk = 0.0967;
};

// A sample on the diagram: beta1 = skewness^2, beta2 = excess kurtosis + 3, and its point on a
// picture of the given size in twips (y from the top edge).
struct PearsonPoint {
    double beta1;
    double beta2;
    double x;
    double y;
};

[[nodiscard]] PearsonPoint pearsonPoint(double skewness, double kurtosis, double width, double height,
                                        const RethatiMapping& mapping = {});

// Skewness and excess kurtosis of a sample, when both are defined.
struct PearsonSample {
    double skewness;
    double kurtosis;
};

// The points RETHATIplot placed; absent where no sample was given.
struct PearsonPoints {
    std::optional<PearsonPoint> synthetic;
    std::optional<PearsonPoint> measured;
    std::optional<PearsonPoint> simulated;
};

// RETHATIplot: the diagram, the Pearson points of an envelope's runs when given (light dots
// under the samples), then the synthetic point (light blue), the measured point (light red) and
// the simulated track-count sample (light magenta) over it, each a dot for a skewness >= 0 and
// a ring for a negative one. No point for a sample that is not given (no synthesis yet,
// statistics undefined) or does not map to a finite place.
PearsonPoints RETHATIplot(Surface& pictRethati, const std::optional<PearsonSample>& synthetic,
                          const std::optional<PearsonSample>& measured, const RethatiMapping& mapping = {},
                          std::span<const RunMoments> cloud = {},
                          const std::optional<PearsonSample>& simulated = std::nullopt);

}  // namespace kelvara
