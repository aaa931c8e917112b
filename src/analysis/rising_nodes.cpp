/*
 * Converts a curve's node values to and from rises between neighbouring nodes. The constructor
 * splits the nodes into locked and free, encode writes each free node's rise, and decode rebuilds
 * the values from the bottom up, refusing any value that falls below the node beneath it or rises
 * past high.
 */
#include "analysis/rising_nodes.h"

#include <algorithm>

namespace kelvara {

RisingNodes::RisingNodes(std::vector<double> start, const std::vector<bool>& locked, double low, double high)
    : m_start(std::move(start)), m_low(low), m_high(high)
{
    for (std::size_t node = 0; node < m_start.size(); ++node) {
        // A locked vector shorter than the nodes leaves the remaining nodes free.
        const bool isLocked = node < locked.size() && locked[node];
        m_locked.push_back(isLocked);
        if (!isLocked)
            m_free.push_back(node);
    }
}

void RisingNodes::encode(std::span<const double> values, std::vector<double>& coordinates) const
{
    for (const std::size_t node : m_free)
        coordinates.push_back(values[node] - (node == 0 ? m_low : values[node - 1]));
}

bool RisingNodes::decode(std::span<const double> coordinates, std::span<double> values) const
{
    if (m_free.empty()) {
        std::copy(m_start.begin(), m_start.end(), values.begin());
        return true;
    }
    std::size_t next = 0;
    double below = m_low;
    for (std::size_t node = 0; node < m_start.size(); ++node) {
        // A locked node keeps its start value but is still checked, so free nodes below that rise
        // past it make decode fail.
        const double value = m_locked[node] ? m_start[node] : below + coordinates[next++];
        if (!(value >= below && value <= m_high))
            return false;
        values[node] = below = value;
    }
    return true;
}

}  // namespace kelvara
