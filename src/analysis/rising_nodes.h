#pragma once

#include <span>
#include <vector>

namespace kelvara {

// The values at a curve's nodes in use, bottom to top, as a fit varies them: they never fall and
// stay within low..high, and locked ones keep their start values. The coordinates are, for each
// free node, its rise above the node below it (above `low` for the lowest). A flat prior on the
// values within those limits is a flat prior on the rises, and a step in one rise moves every
// node above it together, so a random walk on the rises does not have to squeeze between
// neighbouring nodes.
class RisingNodes {
public:
    // locked[n] for node n (missing ones are free).
    RisingNodes(std::vector<double> start, const std::vector<bool>& locked, double low, double high);

    [[nodiscard]] std::size_t nodes() const { return m_start.size(); }
    [[nodiscard]] std::size_t freeNodes() const { return m_free.size(); }
    [[nodiscard]] bool locked(std::size_t node) const { return m_locked[node]; }
    [[nodiscard]] const std::vector<double>& start() const { return m_start; }
    [[nodiscard]] double low() const { return m_low; }
    [[nodiscard]] double high() const { return m_high; }

    // Appends the free nodes' rises in values to coordinates.
    void encode(std::span<const double> values, std::vector<double>& coordinates) const;
    // The values of the first freeNodes() coordinates; false when they leave the limits (a node
    // below the one beneath it, above `high`). A curve without a free node is taken as it starts,
    // unchecked: nothing of it varies.
    [[nodiscard]] bool decode(std::span<const double> coordinates, std::span<double> values) const;

private:
    std::vector<double> m_start;
    std::vector<bool> m_locked;
    std::vector<std::size_t> m_free;
    double m_low;
    double m_high;
};

}  // namespace kelvara
