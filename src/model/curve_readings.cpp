#include "model/curve_readings.h"

#include <cmath>

#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

// Part of a curve between two consecutive nodes in use, read for the selectors
// firstSelector..lastSelector: one above the lower level to the upper level, and also 0 for the
// lowest segment.
struct Segment {
    int lowerNode;
    int upperNode;
    double lowerLevel;
    double span;
    int firstSelector;
    int lastSelector;
};

// The segments of a resolution, bottom to top, in the order they are tested.
class SegmentTable {
public:
    explicit SegmentTable(std::span<const int> nodes) : m_count(nodes.size() - 1)
    {
        for (std::size_t s = 0; s < m_count; ++s) {
            const int lowerLevel = nodeLevel(nodes[s]);
            const int upperLevel = nodeLevel(nodes[s + 1]);
            m_segments[s] = Segment{nodes[s], nodes[s + 1], static_cast<double>(lowerLevel),
                static_cast<double>(upperLevel - lowerLevel), s == 0 ? 0 : lowerLevel + 1, upperLevel};
        }
    }

    // The reading at `level` of the first segment whose selector range holds the selector; the
    // top one above them all.
    [[nodiscard]] CurveReading read(int selector, double level) const
    {
        const Segment* found = &m_segments[m_count - 1];
        for (std::size_t s = 0; s < m_count; ++s)
            if (selector >= m_segments[s].firstSelector && selector <= m_segments[s].lastSelector) {
                found = &m_segments[s];
                break;
            }
        return CurveReading{found->lowerNode, found->upperNode, found->lowerLevel, found->span, level};
    }

private:
    std::array<Segment, kNodeSlots - 1> m_segments{};
    std::size_t m_count;
};

// Int of an elevation in percent. A node moved a twip past the picture edge can put e a little
// outside 0..100; the end segments serve those grains.
int selectorOf(double elevation)
{
    if (!(elevation >= 0))
        return 0;
    if (elevation >= 101)
        return 101;
    return static_cast<int>(std::floor(elevation));
}

}  // namespace

GrainReadings elevationReadings(bool sevenLayers)
{
    const SegmentTable segments(nodesInUse(sevenLayers));
    GrainReadings readings;
    for (int i = 1; i <= kSyntheticGrains; ++i)
        readings[i - 1] = segments.read(i, i);
    return readings;
}

std::array<double, kSyntheticGrains + 1> grainElevations(const SynthesisModel& model)
{
    std::array<double, kSyntheticGrains + 1> elevations{};
    const GrainReadings readings = elevationReadings(model.sevenLayers);
    for (int i = 1; i <= kSyntheticGrains; ++i)
        elevations[i] = readings[i - 1].at(model.ElevNode[0]) / layout::pictElev.width * 100;
    return elevations;
}

GrainReadings profileReadings(bool sevenLayers, const std::array<double, kSyntheticGrains + 1>& grainElevations)
{
    GrainReadings readings;
    readProfileAt(sevenLayers, std::span(grainElevations).subspan(1), readings);
    return readings;
}

void readProfileAt(bool sevenLayers, std::span<const double> elevations, std::span<CurveReading> readings)
{
    const SegmentTable segments(nodesInUse(sevenLayers));
    for (std::size_t i = 0; i < elevations.size(); ++i)
        readings[i] = segments.read(selectorOf(elevations[i]), elevations[i]);
}

std::array<double, kNodeSlots> valuesBySlot(bool sevenLayers, std::span<const double> values)
{
    std::array<double, kNodeSlots> bySlot{};
    const auto slots = nodesInUse(sevenLayers);
    for (std::size_t node = 0; node < slots.size(); ++node)
        bySlot[static_cast<std::size_t>(slots[node])] = values[node];
    return bySlot;
}

}  // namespace kelvara
