/*
 * Tests countBars, which bins a model's selected ages on an age axis into Histogram::BarCount, and
 * drawBars, which turns those counts into bar outlines, a tick scale and a side label. The
 * counting tests pin the edge rule, the folding of the last bin into the one before it, the
 * 1000-bin cap, the tallest-bin search range and the clamping of Nsel. The drawing tests check bar
 * geometry, where ticks fall and the label's caption and place as the tallest count changes.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>

#include "plots/histogram.h"
#include "plots/plot_surfaces.h"

namespace kelvara {
namespace {

// Ages are stored from index 1, with Nsel counting them, as countBars reads them.
SynthesisModel workingSet(std::initializer_list<double> ages)
{
    SynthesisModel model;
    model.Nsel = 0;
    for (const double age : ages)
        model.SelAge[static_cast<std::size_t>(++model.Nsel)] = age;
    return model;
}

// The default synthetic sample: one grain at each of 101, 102, ... 200 Ma.
SynthesisModel defaultSample()
{
    SynthesisModel model;
    for (int i = 1; i <= 100; ++i)
        model.SelAge[static_cast<std::size_t>(i)] = 100 + i;
    model.Nsel = 100;
    return model;
}

Histogram counted(const SynthesisModel& model, AgeAxis ages, double width)
{
    Histogram histogram;
    countBars(histogram, model, ages, width);
    return histogram;
}

TEST(HistogramCounting, DefaultSampleInTenBars)
{
    const Histogram h = counted(defaultSample(), {100, 200}, 10);
    // 100 to 200 by 10 gives BarBinN 11; the eleventh bin is folded into the tenth and not drawn.
    EXPECT_EQ(h.BarBinN, 11);
    // The first bar holds only 101 to 109, since the sample has no grain at 100.
    EXPECT_EQ(h.BarCount[1], 9);
    for (int b = 2; b <= 9; ++b)
        EXPECT_EQ(h.BarCount[b], 10) << b;
    // [190, 210): the fold brings in the grain at 200.
    EXPECT_EQ(h.BarCount[10], 11);
    EXPECT_EQ(h.BarCount[11], 0);
    EXPECT_EQ(h.BarMaxCount, 11);
}

TEST(HistogramCounting, NineBarsTheNinthHolding180To200)
{
    const Histogram h = counted(defaultSample(), {100, 195}, 10);
    EXPECT_EQ(h.BarBinN, 10);
    EXPECT_EQ(h.BarCount[9], 20);
    EXPECT_EQ(h.BarCount[10], 0);
    // [200, 210) is counted but not drawn.
    EXPECT_EQ(h.BarCount[11], 1);
}

TEST(HistogramCounting, EdgesBelongToTheBinThatStartsThere)
{
    // 100 lands in bar 1, 110 and 119.999 in bar 2, 130 in bar 4, 200 in bar 10, and 99.999
    // nowhere: five counted.
    const Histogram h = counted(workingSet({100, 110, 119.999, 99.999, 130, 200}), {100, 200}, 10);
    EXPECT_EQ(h.BarCount[1], 1);
    EXPECT_EQ(h.BarCount[2], 2);
    EXPECT_EQ(h.BarCount[4], 1);
    // The age equal to old lands in the last drawn bar; the one below young nowhere.
    EXPECT_EQ(h.BarCount[10], 1);
    EXPECT_EQ(std::accumulate(h.BarCount.begin() + 1, h.BarCount.end(), 0), 5);
}

TEST(HistogramCounting, UndrawnBinCanSetTheScale)
{
    // The three grains at 205 fall in bin 11, which is not drawn, yet they set the tallest count
    // to 3.
    const Histogram h = counted(workingSet({185, 205, 205, 205}), {100, 195}, 10);
    EXPECT_EQ(h.BarCount[9], 1);
    EXPECT_EQ(h.BarCount[11], 3);
    EXPECT_EQ(h.BarMaxCount, 3);
}

TEST(HistogramCounting, AtMostAThousandBinsAndNothingBeyondThem)
{
    // 0 to 20000 by 10 would need 2000 bins; the count is held at 1000 and ages past them are
    // dropped.
    const Histogram h = counted(workingSet({5, 9995, 10005, 10015}), {0, 20000}, 10);
    EXPECT_EQ(h.BarBinN, 1000);
    EXPECT_EQ(h.BarCount[1], 1);
    // Bin 1000 is folded into bin 999; [10000, 10010) would be entry 1001 and is not counted.
    EXPECT_EQ(h.BarCount[999], 1);
    EXPECT_EQ(std::accumulate(h.BarCount.begin() + 1, h.BarCount.end(), 0), 2);
}

TEST(HistogramCounting, TheTallestBinIsLookedForUpToBin250Only)
{
    // Bin 300 holds 3, but the tallest count is looked for only up to bin 250, so it comes from
    // bin 1's single grain.
    const Histogram h = counted(workingSet({5, 2995, 2995, 2995}), {0, 5000}, 10);
    EXPECT_EQ(h.BarCount[300], 3);
    EXPECT_EQ(h.BarMaxCount, 1);
}

TEST(HistogramCounting, WorkingSetBeyondItsTableIsHeldToIt)
{
    SynthesisModel model = defaultSample();
    model.Nsel = 5000;
    // Nsel past the age table is held to it, and the result still matches the 100-grain sample
    // (tallest 11).
    EXPECT_EQ(counted(model, {100, 200}, 10).BarMaxCount, 11);
    model.Nsel = -3;
    // A negative Nsel counts nothing.
    EXPECT_EQ(counted(model, {100, 200}, 10).BarMaxCount, 0);
}

// The histogram drawn on the window's surfaces.
struct DrawnHistogram {
    PlotSurfaces surfaces = makePlotSurfaces();
    Geometry place = loadedPlotPlaces().pictVertBar;
    // The 600 and 255 reappear in the expected label position: 600 left of the scale's place and
    // half of 255 above the labelled height.
    Label lblBARside{"", 0, 0, 600, 255, true};

    explicit DrawnHistogram(const Histogram& histogram)
    {
        drawBars(histogram, surfaces.pictDist, surfaces.pictVertBar, place, lblBARside);
    }

    [[nodiscard]] double height() const { return surfaces.pictDist.height(); }
    // Window top of a label centred on count scale height y.
    [[nodiscard]] double labelTopAt(double y) const { return place.top + place.height - y - 255.0 / 2; }
};

// A histogram whose only counted bin, bin 3, is also the tallest.
Histogram withTallest(int count)
{
    Histogram histogram;
    histogram.BarBinN = 11;
    histogram.BarCount[3] = count;
    histogram.BarMaxCount = count;
    return histogram;
}

TEST(HistogramDrawing, BarsAreBoxOutlinesSharingTheWidth)
{
    const DrawnHistogram drawn(counted(defaultSample(), {100, 195}, 10));
    const auto bars = drawn.surfaces.pictDist.lines();
    ASSERT_EQ(bars.size(), 9u);
    const double width = drawn.surfaces.pictDist.width();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(bars[i].kind, LineKind::Box);
        EXPECT_EQ(bars[i].color, qbColor(9));
        // Nine drawn bars (BarBinN 10) split the width equally.
        EXPECT_FLOAT_EQ(bars[i].x1, i * width / 9);
        EXPECT_FLOAT_EQ(bars[i].x2, (i + 1) * width / 9);
        EXPECT_EQ(bars[i].y1, 0);
    }
    // The ninth bar holds 20 grains, the tallest: 90 % of the height.
    EXPECT_FLOAT_EQ(bars[8].y2, 0.9 * drawn.height());
    // The first bar's 9 grains on a scale of 20: 9/20 of 90 %.
    EXPECT_FLOAT_EQ(bars[0].y2, 9.0 / 20 * 0.9 * drawn.height());
    EXPECT_EQ(drawn.lblBARside.caption, "20");
}

TEST(HistogramDrawing, SevenAtTheTopOfTheScale)
{
    const DrawnHistogram drawn(withTallest(7));
    const auto ticks = drawn.surfaces.pictVertBar.lines();
    // Eight short ticks and one long one at 0.
    ASSERT_EQ(ticks.size(), 9u);
    // Short ticks start at x 60; the long tick at 0 runs from 0 to 100.
    EXPECT_EQ(ticks[0].x1, 60);
    EXPECT_EQ(ticks[1].x1, 0);
    EXPECT_EQ(ticks[1].x2, 100);
    EXPECT_FLOAT_EQ(ticks.back().y1, 0.9 * drawn.height());
    EXPECT_EQ(drawn.lblBARside.caption, "7");
    EXPECT_DOUBLE_EQ(drawn.lblBARside.top, drawn.labelTopAt(0.9 * drawn.height()));
    EXPECT_DOUBLE_EQ(drawn.lblBARside.left, drawn.place.left - 600);
}

TEST(HistogramDrawing, TenLabelledAtNinetyPercent)
{
    const DrawnHistogram drawn(withTallest(10));
    EXPECT_EQ(drawn.surfaces.pictVertBar.lines().size(), 11u + 2u);
    EXPECT_EQ(drawn.lblBARside.caption, "10");
    EXPECT_DOUBLE_EQ(drawn.lblBARside.top, drawn.labelTopAt(0.9 * drawn.height()));
}

TEST(HistogramDrawing, TwentyFiveShowsTwentyBesideItsLongTick)
{
    const DrawnHistogram drawn(withTallest(25));
    const auto ticks = drawn.surfaces.pictVertBar.lines();
    EXPECT_EQ(ticks.size(), 26u + 3u);
    int longTicks = 0;
    for (const LineOp& tick : ticks)
        longTicks += tick.x1 == 0;
    EXPECT_EQ(longTicks, 3);
    EXPECT_EQ(drawn.lblBARside.caption, "20");
    // With 25 at the top, the caption goes to the long tick at 20, at 20/25 of 90 % of the height.
    EXPECT_DOUBLE_EQ(drawn.lblBARside.top, drawn.labelTopAt(20.0 / 25 * 0.9 * drawn.height()));
}

TEST(HistogramDrawing, NoGrainShowsAnEmptyPlotAndTheScaleZero)
{
    // Both ages lie below the axis: no bars, and the scale drops to zero.
    const DrawnHistogram drawn(counted(workingSet({50, 60}), {100, 200}, 10));
    EXPECT_TRUE(drawn.surfaces.pictDist.lines().empty());
    const auto ticks = drawn.surfaces.pictVertBar.lines();
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].y1, 0);
    EXPECT_EQ(drawn.lblBARside.caption, "0");
    EXPECT_DOUBLE_EQ(drawn.lblBARside.top, drawn.labelTopAt(0));
}

TEST(HistogramDrawing, BarsTallerThanTheScaleStopAtTheTopEdge)
{
    const DrawnHistogram drawn(counted(workingSet({5, 2995, 2995, 2995}), {0, 5000}, 10));
    const auto bars = drawn.surfaces.pictDist.lines();
    ASSERT_EQ(bars.size(), 500u);
    EXPECT_FLOAT_EQ(bars[0].y2, 0.9 * drawn.height());
    // Bar 300 holds 3 against a scale top of 1, so it is cut off at the height rather than drawn
    // taller.
    EXPECT_FLOAT_EQ(bars[299].y2, drawn.height());
}

TEST(HistogramDrawing, AThousandBinsGive999BarsAcrossTheWidth)
{
    const DrawnHistogram drawn(counted(workingSet({5}), {0, 20000}, 10));
    const auto bars = drawn.surfaces.pictDist.lines();
    ASSERT_EQ(bars.size(), 999u);
    // The 999 bars end exactly at the right edge of the plot.
    EXPECT_FLOAT_EQ(bars.back().x2, drawn.surfaces.pictDist.width());
}

}  // namespace
}  // namespace kelvara
