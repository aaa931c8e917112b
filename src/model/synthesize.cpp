#include "model/synthesize.h"

#include <cmath>

#include "model/layout.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

// Part of a curve between two consecutive nodes in use. Its selector range runs from one above
// the lower level to the upper level; the lowest segment also serves selector 0.
struct Segment {
    int lowerNode;
    int upperNode;
    int lowerLevel;
    int upperLevel;
};

Segment segmentFor(int selector, std::span<const int> nodes)
{
    const std::size_t count = nodes.size() - 1;
    for (std::size_t s = 0; s < count; ++s) {
        const Segment segment{nodes[s], nodes[s + 1], nodeLevel(nodes[s]), nodeLevel(nodes[s + 1])};
        const int lowest = s == 0 ? 0 : segment.lowerLevel + 1;
        if (selector >= lowest && selector <= segment.upperLevel)
            return segment;
    }
    // Only a selector above 100 gets here; the top segment serves it.
    return Segment{nodes[count - 1], nodes[count], nodeLevel(nodes[count - 1]), nodeLevel(nodes[count])};
}

// The curve's x at a level, on the straight line of the segment (also beyond its nodes).
double valueAt(const std::array<double, kNodeSlots>& x, const Segment& segment, double level)
{
    const double span = segment.upperLevel - segment.lowerLevel;
    const double lower = x[segment.lowerNode];
    return lower + (x[segment.upperNode] - lower) / span * (level - segment.lowerLevel);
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
    const std::span<const int> nodes = nodesInUse(model.sevenLayers);
    const auto& elevX = model.ElevNode[0];
    const auto& profX = model.ProfNode[0];
    const double elevWidth = layout::pictElev.width;
    const double profWidth = layout::pictProf.width;

    for (int i = 1; i <= kSyntheticGrains; ++i) {
        const double x = valueAt(elevX, segmentFor(i, nodes), i);
        model.GrainElev[i] = x / elevWidth * 100;
    }
    for (int i = 1; i <= kSyntheticGrains; ++i) {
        const double elevation = model.GrainElev[i];
        const double x = valueAt(profX, segmentFor(selectorOf(elevation), nodes), elevation);
        model.SyntAge[i] = x / profWidth * (ages.old - ages.young) + ages.young;
        model.SelAge[i] = model.SyntAge[i];
    }
    model.synthesized = true;
}

}  // namespace kelvara
