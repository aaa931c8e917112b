#include "model/curve_readings.h"

#include <algorithm>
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
    const std::vector<CurveReading> read = profileReadingsAt(sevenLayers, std::span(grainElevations).subspan(1));
    GrainReadings readings;
    std::copy(read.begin(), read.end(), readings.begin());
    return readings;
}

std::vector<CurveReading> profileReadingsAt(bool sevenLayers, std::span<const double> elevations)
{
    const SegmentTable segments(nodesInUse(sevenLayers));
    std::vector<CurveReading> readings;
    readings.reserve(elevations.size());
    for (const double elevation : elevations)
        readings.push_back(segments.read(selectorOf(elevation), elevation));
    return readings;
}

}  // namespace kelvara
