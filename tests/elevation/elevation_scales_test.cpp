/*
 * Tests DrawElevScales, which reads an axis length in metres from a caption and draws one tick per
 * thousand metres on a horizontal bar under the elevation plot and on a vertical bar beside the
 * profile plot. Bars keeps both surfaces, and each test reads back the lines drawn on them.
 */
#include <gtest/gtest.h>

#include "elevation/elevation_scales.h"
#include "model/layout.h"

namespace kelvara {
namespace {

constexpr double kElevWidth = layout::pictElev.width;
constexpr double kProfHeight = layout::pictProf.height;

// The two surfaces live through several draws in one test, so a redraw must replace the ticks left
// by the previous caption.
struct Bars {
    Surface horizontal{"pictElevHoriBar", 3012, 132};
    Surface vertical{"pictProfVert", 100, 2192};

    void draw(std::string_view caption) { DrawElevScales(caption, kElevWidth, kProfHeight, horizontal, vertical); }
};

TEST(DrawElevScales, OneTickPerThousandMetresOnBothBars)
{
    Bars bars;
    bars.draw("3000");
    const auto ticks = bars.horizontal.lines();
    ASSERT_EQ(ticks.size(), 5u);
    for (int k = 0; k <= 4; ++k) {
        // A 3000 m axis gives a tick at 0, 1000, 2000, 3000 and 4000 m, so tick k lies at k
        // thousand metres, which is k × width / 3.
        EXPECT_FLOAT_EQ(ticks[k].x1, k * kElevWidth / 3);
        EXPECT_EQ(ticks[k].x1, ticks[k].x2);
        EXPECT_EQ(ticks[k].y1, 0);
        EXPECT_EQ(ticks[k].y2, 70);
        EXPECT_EQ(ticks[k].color, bars.horizontal.foreColor());
        EXPECT_EQ(ticks[k].width, 1);
    }
    const auto side = bars.vertical.lines();
    ASSERT_EQ(side.size(), 5u);
    for (int k = 0; k <= 4; ++k) {
        // Vertical ticks run from x 30 to 100. Their y positions follow the same rule as the
        // horizontal ticks, using the profile height.
        EXPECT_EQ(side[k].x1, 30);
        EXPECT_EQ(side[k].x2, 100);
        EXPECT_FLOAT_EQ(side[k].y1, k * kProfHeight / 3);
    }
}

TEST(DrawElevScales, AnAxisOf2500MetresFromTheOptions)
{
    Bars bars;
    bars.draw("2500");
    const auto ticks = bars.horizontal.lines();
    ASSERT_EQ(ticks.size(), 4u);
    // For 2500 m, the ticks at 0, 1000, 2000 and 3000 m fall at 0/2500 through 3000/2500 of the
    // width, so the last one lies beyond the axis end.
    const double fractions[] = {0, 0.4, 0.8, 1.2};
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(ticks[k].x1, fractions[k] * kElevWidth);
    EXPECT_EQ(bars.vertical.lines().size(), 4u);
}

TEST(DrawElevScales, NoTicksWithoutAPositiveAxisAndAtMostTheCapOtherwise)
{
    Bars bars;
    // A valid axis is drawn first, so the empty checks below show that a redraw clears the old
    // ticks.
    bars.draw("2000");
    for (const char* caption : {"0", "-1000", "", "abc"}) {
        SCOPED_TRACE(caption);
        bars.draw(caption);
        EXPECT_TRUE(bars.horizontal.lines().empty());
        EXPECT_TRUE(bars.vertical.lines().empty());
    }
    // An axis this large stops at the cap, kMaxScaleTicks + 1 lines, instead of drawing one tick
    // per thousand metres.
    bars.draw("1e12");
    EXPECT_EQ(bars.horizontal.lines().size(), static_cast<std::size_t>(kMaxScaleTicks + 1));
}

}  // namespace
}  // namespace kelvara
