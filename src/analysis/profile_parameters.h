#pragma once

#include <array>
#include <span>
#include <vector>

#include "model/curve_readings.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"

namespace kelvara {

// The most a fit lets the dispersion σ grow (a fraction): far beyond any sample's spread.
inline constexpr double kMostFitDispersion = 1.5;

// What a fit of the profile varies, and how. The profile's nodes in use (bottom to top) carry
// ages that never fall with elevation and stay within the age axis; some are locked. The free
// coordinates are, for each free node, its rise above the node below it (the young limit below
// the lowest), then σ. A flat prior on the node ages within those limits is a flat prior on the
// rises, and a step in one rise moves every node above it together, so a random walk on the
// rises does not have to squeeze between neighbouring nodes.
class ProfileParameters {
public:
    // The nodes in use of the model's resolution start from its profile (as ages on the axis);
    // locked[n] for node n of those in use, bottom to top (missing ones are free). The elevation
    // curve fixes where the synthesis reads the profile.
    ProfileParameters(const SynthesisModel& model, const AgeAxis& startAxis, const AgeAxis& axis,
                      const std::vector<bool>& locked);

    [[nodiscard]] std::size_t nodes() const { return m_slots.size(); }
    [[nodiscard]] std::size_t dimension() const { return m_free.size() + 1; }
    [[nodiscard]] const AgeAxis& axis() const { return m_axis; }
    [[nodiscard]] bool locked(std::size_t node) const { return m_locked[node]; }
    [[nodiscard]] const std::vector<double>& startAges() const { return m_startAges; }

    // The coordinates of node ages (bottom to top) and σ.
    [[nodiscard]] std::vector<double> encode(std::span<const double> nodeAges, double sigma) const;
    // The node ages (bottom to top) of coordinates; false when they leave the limits (a node
    // below the one beneath it or outside the axis, σ outside 0..kMostFitDispersion).
    [[nodiscard]] bool decode(std::span<const double> coordinates, std::span<double> nodeAges) const;
    [[nodiscard]] static double sigmaOf(std::span<const double> coordinates) { return coordinates.back(); }

    // The synthetic ages of node ages: the profile read at the grains' elevations, as SYNTHETIZE reads it.
    void modelAges(std::span<const double> nodeAges, std::span<double, kSyntheticGrains> ages) const;

    // The nodes (0-based, bottom to top) next to no segment that a synthetic grain is read from:
    // the sample says nothing about them.
    [[nodiscard]] std::vector<std::size_t> unconstrainedNodes() const;

private:
    std::vector<int> m_slots;
    std::vector<bool> m_locked;
    std::vector<std::size_t> m_free;
    std::vector<double> m_startAges;
    AgeAxis m_axis;
    GrainReadings m_readings;
};

}  // namespace kelvara
