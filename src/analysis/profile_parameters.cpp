#include "analysis/profile_parameters.h"

#include <algorithm>

#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara {

ProfileParameters::ProfileParameters(const SynthesisModel& model, const AgeAxis& startAxis, const AgeAxis& axis,
                                     const std::vector<bool>& locked)
    : m_axis(axis)
{
    const auto slots = nodesInUse(model.sevenLayers);
    m_slots.assign(slots.begin(), slots.end());
    for (std::size_t node = 0; node < m_slots.size(); ++node) {
        const bool isLocked = node < locked.size() && locked[node];
        m_locked.push_back(isLocked);
        if (!isLocked)
            m_free.push_back(node);
        const double share = model.ProfNode[0][m_slots[node]] / layout::pictProf.width;
        m_startAges.push_back(startAxis.young + share * (startAxis.old - startAxis.young));
    }
    m_readings = profileReadings(model.sevenLayers, grainElevations(model));
}

std::vector<double> ProfileParameters::encode(std::span<const double> nodeAges, double sigma) const
{
    std::vector<double> coordinates;
    for (const std::size_t node : m_free)
        coordinates.push_back(nodeAges[node] - (node == 0 ? m_axis.young : nodeAges[node - 1]));
    coordinates.push_back(sigma);
    return coordinates;
}

bool ProfileParameters::decode(std::span<const double> coordinates, std::span<double> nodeAges) const
{
    const double sigma = sigmaOf(coordinates);
    if (!(sigma >= 0 && sigma <= kMostFitDispersion))
        return false;
    std::size_t next = 0;
    double below = m_axis.young;
    for (std::size_t node = 0; node < m_slots.size(); ++node) {
        const double age = m_locked[node] ? m_startAges[node] : below + coordinates[next++];
        if (!(age >= below && age <= m_axis.old))
            return false;
        nodeAges[node] = below = age;
    }
    return true;
}

void ProfileParameters::modelAges(std::span<const double> nodeAges, std::span<double, kSyntheticGrains> ages) const
{
    std::array<double, kNodeSlots> bySlot{};
    for (std::size_t node = 0; node < m_slots.size(); ++node)
        bySlot[m_slots[node]] = nodeAges[node];
    for (std::size_t i = 0; i < ages.size(); ++i)
        ages[i] = m_readings[i].at(bySlot);
}

std::vector<std::size_t> ProfileParameters::unconstrainedNodes() const
{
    std::vector<std::size_t> nodes;
    for (std::size_t node = 0; node < m_slots.size(); ++node) {
        const int slot = m_slots[node];
        const bool read = std::any_of(m_readings.begin(), m_readings.end(), [slot](const CurveReading& reading) {
            return reading.lowerNode == slot || reading.upperNode == slot;
        });
        if (!read)
            nodes.push_back(node);
    }
    return nodes;
}

}  // namespace kelvara
