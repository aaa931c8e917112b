/*
 * Converts a synthesis model's drawn curves into the coordinates a fit varies, and back. The
 * constructor reads the nodes in use of the profile and elevation curves, turns the profile's x
 * into ages, and wraps each curve in a RisingNodes bounded by the fit axis or the elevation
 * picture width. A curve the fit does not move gets every node locked, so it adds no coordinate.
 * encode and decode lay out the profile's free rises, then the elevation curve's, then σ.
 * modelAges reads each grain's elevation off the elevation curve, then reads the profile there.
 */
#include "analysis/profile_parameters.h"

#include <algorithm>
#include <utility>

#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

// The x of the nodes in use of a curve, bottom to top.
std::vector<double> nodesOf(const NodeArray& curve, bool sevenLayers)
{
    std::vector<double> x;
    // Row 0 of the node array gives each slot's x; only the slots nodesInUse names for this
    // resolution are taken, in that order.
    for (const int slot : nodesInUse(sevenLayers))
        x.push_back(curve[0][static_cast<std::size_t>(slot)]);
    return x;
}

// Maps each profile x linearly from 0..layout::pictProf.width onto axis.young..axis.old: with
// young 0 and old 100 Ma, an x at half the width becomes 50 Ma.
std::vector<double> agesOf(std::vector<double> profileX, const AgeAxis& axis)
{
    for (double& x : profileX)
        x = axis.young + x / layout::pictProf.width * (axis.old - axis.young);
    return profileX;
}

// Locks of a curve: as given when the fit moves it, every node when it is held.
std::vector<bool> locksOf(bool moves, const std::vector<bool>& locked, std::size_t nodes)
{
    // Locking every node of a held curve leaves its RisingNodes with no free node, so it
    // contributes nothing to encode and decode returns its start values.
    return moves ? locked : std::vector<bool>(nodes, true);
}

}  // namespace

std::optional<FitCurves> fitCurvesNamed(const std::string& name)
{
    // The match is exact and case-sensitive; any other spelling gives nothing.
    for (const auto& [named, curves] : {std::pair{"profile", FitCurves::Profile},
                                        std::pair{"elevation", FitCurves::Elevation}, std::pair{"both", FitCurves::Both}})
        if (name == named)
            return curves;
    return std::nullopt;
}

double elevationPercent(double twips)
{
    // An x of the full picture width gives 100; half the width gives 50.
    return twips / layout::pictElev.width * 100;
}

// The profile moves unless only the elevation curve is fitted, and the elevation curve moves
// unless only the profile is. Profile starts come from startAxis but are bounded by axis.
// m_sevenLayers is declared before the other members, so it is set before the initialisers below
// read it.
ProfileParameters::ProfileParameters(const SynthesisModel& model, const AgeAxis& startAxis, const AgeAxis& axis,
                                     const NodeFreedom& freedom)
    : m_sevenLayers(model.sevenLayers),
      m_axis(axis),
      m_profile(agesOf(nodesOf(model.ProfNode, m_sevenLayers), startAxis),
                locksOf(freedom.curves != FitCurves::Elevation, freedom.profileLocked, nodesInUse(m_sevenLayers).size()),
                axis.young, axis.old),
      m_elevation(nodesOf(model.ElevNode, m_sevenLayers),
                  locksOf(freedom.curves != FitCurves::Profile, freedom.elevationLocked, nodesInUse(m_sevenLayers).size()),
                  0, layout::pictElev.width),
      m_elevationReadings(elevationReadings(m_sevenLayers))
{
}

CurveNodes ProfileParameters::start(double sigma) const
{
    // Both vectors hold every node in use, locked or free, which is the size decode writes into.
    return CurveNodes{m_profile.start(), m_elevation.start(), sigma};
}

std::vector<double> ProfileParameters::encode(const CurveNodes& nodes) const
{
    std::vector<double> coordinates;
    m_profile.encode(nodes.ages, coordinates);
    m_elevation.encode(nodes.elevation, coordinates);
    // σ goes last, where sigmaOf reads it with back().
    coordinates.push_back(nodes.sigma);
    return coordinates;
}

bool ProfileParameters::decode(std::span<const double> coordinates, CurveNodes& nodes) const
{
    // && stops at the first failure, so nodes may be partly written when false comes back. The
    // elevation curve's coordinates start right after the profile's free rises, and it reads only
    // its own freeNodes() of them, never σ.
    nodes.sigma = sigmaOf(coordinates);
    return nodes.sigma >= 0 && nodes.sigma <= kMostFitDispersion && m_profile.decode(coordinates, nodes.ages)
        && m_elevation.decode(coordinates.subspan(m_profile.freeNodes()), nodes.elevation);
}

GrainReadings ProfileParameters::grainReadings(std::span<const double> elevation) const
{
    const auto bySlot = valuesBySlot(m_sevenLayers, elevation);
    std::array<double, kSyntheticGrains> grainElevations{};
    // m_elevationReadings depend only on the resolution and say where each grain reads the
    // elevation curve; the twips read there are turned into percent before readProfileAt finds
    // where that grain reads the profile.
    for (std::size_t i = 0; i < grainElevations.size(); ++i)
        grainElevations[i] = elevationPercent(m_elevationReadings[i].at(bySlot));
    GrainReadings readings;
    readProfileAt(m_sevenLayers, grainElevations, readings);
    return readings;
}

void ProfileParameters::modelAges(std::span<const double> nodeAges, std::span<const double> elevation,
                                  std::span<double, kSyntheticGrains> ages) const
{
    // Where the profile is read depends on the elevation curve, so these readings are rebuilt on
    // every call before the node ages are read at them.
    const GrainReadings readings = grainReadings(elevation);
    const auto bySlot = valuesBySlot(m_sevenLayers, nodeAges);
    for (std::size_t i = 0; i < ages.size(); ++i)
        ages[i] = readings[i].at(bySlot);
}

std::vector<std::size_t> ProfileParameters::unreadNodes(std::span<const CurveReading> readings) const
{
    std::vector<std::size_t> nodes;
    const auto slots = nodesInUse(m_sevenLayers);
    for (std::size_t node = 0; node < slots.size(); ++node) {
        const int slot = slots[node];
        // A node counts as read when any reading uses its slot as the lower or the upper end of
        // its segment.
        const bool read = std::any_of(readings.begin(), readings.end(), [slot](const CurveReading& reading) {
            return reading.lowerNode == slot || reading.upperNode == slot;
        });
        if (!read)
            nodes.push_back(node);
    }
    return nodes;
}

}  // namespace kelvara
