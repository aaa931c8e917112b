#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/rising_nodes.h"
#include "model/curve_readings.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"

namespace kelvara {

// The most a fit lets the dispersion σ grow (a fraction): far beyond any sample's spread.
inline constexpr double kMostFitDispersion = 1.5;

// Which curves a fit moves; σ always moves.
enum class FitCurves { Profile, Elevation, Both };

// The curves named "profile", "elevation" or "both"; nothing for another name.
[[nodiscard]] std::optional<FitCurves> fitCurvesNamed(const std::string& name);

// What a fit moves: the curves, and per node in use of each (bottom to top) true to keep the node
// where it is drawn (missing ones move). A curve the fit does not move is held as drawn.
struct NodeFreedom {
    FitCurves curves = FitCurves::Profile;
    std::vector<bool> profileLocked;
    std::vector<bool> elevationLocked;
};

// The nodes in use of both curves at one point of a fit, bottom to top: the profile's ages (Ma),
// the elevation curve's x in twips (as the model keeps them, so that the grains' elevations come
// out exactly as SYNTHETIZE computes them), and σ.
struct CurveNodes {
    std::vector<double> ages;
    std::vector<double> elevation;
    double sigma = 0;
};

// An elevation node's x in percent of the elevation axis maximum.
[[nodiscard]] double elevationPercent(double twips);

// What a fit of the curves to a sample varies, and how: the profile's node ages never fall with
// elevation and stay within the age axis, the elevation curve's nodes never fall from bottom to
// top and stay within its picture (0..100 % of the elevation axis), each as rises (rising_nodes.h);
// the coordinates are the profile's free rises, the elevation curve's, then σ.
class ProfileParameters {
public:
    // The nodes in use of the model's resolution start from its curves (the profile's as ages on
    // startAxis).
    ProfileParameters(const SynthesisModel& model, const AgeAxis& startAxis, const AgeAxis& axis,
                      const NodeFreedom& freedom);

    [[nodiscard]] const RisingNodes& profile() const { return m_profile; }
    [[nodiscard]] const RisingNodes& elevation() const { return m_elevation; }
    [[nodiscard]] std::size_t nodes() const { return m_profile.nodes(); }
    [[nodiscard]] std::size_t dimension() const { return m_profile.freeNodes() + m_elevation.freeNodes() + 1; }
    [[nodiscard]] const AgeAxis& axis() const { return m_axis; }
    [[nodiscard]] bool sevenLayers() const { return m_sevenLayers; }

    // The curves as drawn with σ.
    [[nodiscard]] CurveNodes start(double sigma) const;
    [[nodiscard]] std::vector<double> encode(const CurveNodes& nodes) const;
    // The nodes of coordinates (into nodes, sized as start() sizes them); false when they leave
    // the limits, σ outside 0..kMostFitDispersion included.
    [[nodiscard]] bool decode(std::span<const double> coordinates, CurveNodes& nodes) const;
    [[nodiscard]] static double sigmaOf(std::span<const double> coordinates) { return coordinates.back(); }

    // Where the synthesis reads the profile for each grain under an elevation curve (twips).
    [[nodiscard]] GrainReadings grainReadings(std::span<const double> elevation) const;
    // The synthetic ages of the curves: the profile read at the grains' elevations, as SYNTHETIZE reads it.
    void modelAges(std::span<const double> nodeAges, std::span<const double> elevation,
                   std::span<double, kSyntheticGrains> ages) const;

    // The profile's nodes (0-based, bottom to top) next to no segment that one of the readings
    // reads: nothing there says anything about them.
    [[nodiscard]] std::vector<std::size_t> unreadNodes(std::span<const CurveReading> readings) const;

private:
    bool m_sevenLayers;
    AgeAxis m_axis;
    RisingNodes m_profile;
    RisingNodes m_elevation;
    GrainReadings m_elevationReadings;
};

}  // namespace kelvara
