/*
 * Checks that the envelope's bar counter agrees bar by bar with the histogram that BARplot draws.
 * Each case gives an age axis and bar width, checks how many bars drawnBarCount reports, then
 * counts one synthetic model with both countBars and the callable from histogramBarCounter and
 * compares. The counter writes bar 1 to entry 0, while BarCount starts at index 1.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>

#include "plots/histogram.h"
#include "plots/histogram_bands.h"

namespace kelvara {
namespace {

// One axis under test: the age range, the bar width and how many bars should be drawn.
struct AxisCase {
    AgeAxis ages;
    double BarWidth;
    int drawn;
};

// gtest uses this to show a case as "young..old by width" in failure messages.
void PrintTo(const AxisCase& axis, std::ostream* os)
{
    *os << axis.ages.young << ".." << axis.ages.old << " by " << axis.BarWidth;
}

class HistogramBands : public testing::TestWithParam<AxisCase> {};

// The envelope counts the bars BARplot draws, and counts them as BARplot does.
TEST_P(HistogramBands, CountLikeTheDrawnHistogram)
{
    const AxisCase& axis = GetParam();
    ASSERT_EQ(drawnBarCount(axis.ages, axis.BarWidth), axis.drawn);
    SynthesisModel model;
    model.Nsel = 150;
    for (int i = 1; i <= model.Nsel; ++i)
        model.SelAge[i] = axis.ages.young - 5 + (axis.ages.old - axis.ages.young + 10) * ((i * 37) % 150) / 150.0;
    Histogram histogram;
    countBars(histogram, model, axis.ages, axis.BarWidth);
    // Preset to -1 so an entry the counter never writes shows up as a mismatch.
    std::vector<int> counts(static_cast<std::size_t>(axis.drawn), -1);
    histogramBarCounter(axis.ages, axis.BarWidth)(model, counts);
    for (int bar = 0; bar < axis.drawn; ++bar)
        EXPECT_EQ(counts[static_cast<std::size_t>(bar)], histogram.BarCount[static_cast<std::size_t>(bar) + 1])
            << "bar " << bar + 1;
}

INSTANTIATE_TEST_SUITE_P(Axes, HistogramBands,
    testing::Values(AxisCase{{100, 200}, 10, 10}, AxisCase{{100, 200}, 30, 3}, AxisCase{{0, 7.5}, 2.5, 3},
        AxisCase{{100, 105}, 10, 0}, AxisCase{{0, 5000}, 2, 999}));

}  // namespace
}  // namespace kelvara
