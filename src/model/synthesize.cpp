#include "model/synthesize.h"

#include <cmath>

#include "model/layout.h"
#include "model/nodes.h"
#include "model/working_set.h"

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

    // The first segment whose selector range holds the selector; the top one above them all.
    [[nodiscard]] const Segment& find(int selector) const
    {
        for (std::size_t s = 0; s < m_count; ++s)
            if (selector >= m_segments[s].firstSelector && selector <= m_segments[s].lastSelector)
                return m_segments[s];
        return m_segments[m_count - 1];
    }

private:
    std::array<Segment, kNodeSlots - 1> m_segments{};
    std::size_t m_count;
};

// The curve's x at a level, on the straight line of the segment (also beyond its nodes).
double valueAt(const std::array<double, kNodeSlots>& x, const Segment& segment, double level)
{
    const double lower = x[segment.lowerNode];
    return lower + (x[segment.upperNode] - lower) / segment.span * (level - segment.lowerLevel);
}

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

void SYNTHETIZE(SynthesisModel& model, const AgeAxis& ages)
{
    const SegmentTable segments(nodesInUse(model.sevenLayers));
    const auto& elevX = model.ElevNode[0];
    const auto& profX = model.ProfNode[0];
    const double elevWidth = layout::pictElev.width;
    const double profWidth = layout::pictProf.width;

    for (int i = 1; i <= kSyntheticGrains; ++i) {
        const double x = valueAt(elevX, segments.find(i), i);
        model.GrainElev[i] = x / elevWidth * 100;
    }
    for (int i = 1; i <= kSyntheticGrains; ++i) {
        const double elevation = model.GrainElev[i];
        const double x = valueAt(profX, segments.find(selectorOf(elevation)), elevation);
        model.SyntAge[i] = x / profWidth * (ages.old - ages.young) + ages.young;
    }
    useRepresentativeSubset(model, model.Nsel);
    model.synthesized = true;
}

}  // namespace kelvara
