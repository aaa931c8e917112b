/*
 * Checks how envelope bands, grey-box percentile ranges with a median line, are drawn under an
 * already drawn histogram, and how drawBehind inserts new operations before earlier ones. Each
 * envelope test first draws bars through Drawn, which sets the count scale and the bar layer, then
 * calls drawEnvelopeBands on the same surface. Expected positions are rebuilt from the scale
 * height, the tallest count and the bar width. The last test compares a Pearson plot drawn with
 * and without a cloud of run moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plots/draw_behind.h"
#include "plots/envelope_plot.h"
#include "plots/histogram.h"
#include "plots/plot_surfaces.h"

namespace kelvara {
namespace {

// Five bins of 20 Ma from 100 Ma, the fifth folded into the fourth: four drawn bars, the tallest
// holding 10 grains.
Histogram fourBars()
{
    // BarCount is read from index 1; with BarBinN 5 only entries 1 to 4 are bars, which is why the
    // tests divide the width by 4.
    Histogram bars;
    bars.BarBinN = 5;
    bars.BarCount[1] = 4;
    bars.BarCount[2] = 10;
    bars.BarCount[3] = 6;
    bars.BarCount[4] = 2;
    bars.BarMaxCount = 10;
    return bars;
}

// Draws the bars once on construction, so each test starts from a surface that already holds a
// scale and the bar boxes.
struct Drawn {
    PlotSurfaces surfaces = makePlotSurfaces();
    Label lblBARside;

    explicit Drawn(const Histogram& bars)
    {
        // drawBars fills pictDist with bars, pictVertBar with the count ticks, and sets the side
        // label's caption and position.
        drawBars(bars, surfaces.pictDist, surfaces.pictVertBar, layout::pictVertBar, lblBARside);
    }
};

// Keeps the surface's lines of one colour and kind in drawing order, so bands, medians and bars
// can be told apart by index.
std::vector<LineOp> linesOf(const Surface& surface, Rgb color, LineKind kind)
{
    std::vector<LineOp> found;
    for (const LineOp& line : surface.lines())
        if (line.color == color && line.kind == kind)
            found.push_back(line);
    return found;
}

TEST(EnvelopeBands, BoxFromFiveToNinetyFivePercentAndMedianLineUnderEveryBar)
{
    Drawn drawn(fourBars());
    Surface& pictDist = drawn.surfaces.pictDist;
    // Snapshot of the bar lines taken before the bands, to check afterwards that they were pushed
    // back intact.
    const std::vector<LineOp> barLines = pictDist.lines();
    const std::vector<Band> bands{{2, 4, 6}, {7.5, 10, 12}, {3, 6, 9}, {0, 0, 0}};
    drawEnvelopeBands(fourBars(), bands, pictDist);

    // The scale height can be negative for an upward axis, so only its size is used.
    const double height = std::abs(pictDist.scaleHeight());
    // The tallest count, 10, fills 90 % of the height: a band edge at 4 grains lies at 4 × 0.09 ×
    // height.
    const double perCount = 0.9 * height / 10;
    const double width = pictDist.width() / 4;
    const auto boxes = linesOf(pictDist, envelope_colors::kBand, LineKind::BoxFilled);
    const auto medians = linesOf(pictDist, envelope_colors::kMedian, LineKind::Plain);
    // The fourth bar's band is all zero: nothing is drawn for it.
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(medians.size(), 3u);
    for (std::size_t bar = 0; bar < 3; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_FLOAT_EQ(boxes[bar].x1, bar * width);
        EXPECT_FLOAT_EQ(boxes[bar].x2, (bar + 1) * width);
        EXPECT_FLOAT_EQ(boxes[bar].y1, bands[bar].lo * perCount);
        // 12 of a scale of 10 lies above the top edge: clipped there.
        EXPECT_FLOAT_EQ(boxes[bar].y2, std::min(bands[bar].hi * perCount, height));
        EXPECT_FLOAT_EQ(medians[bar].y1, bands[bar].median * perCount);
        EXPECT_FLOAT_EQ(medians[bar].y2, medians[bar].y1);
        EXPECT_FLOAT_EQ(medians[bar].x1, boxes[bar].x1);
        EXPECT_FLOAT_EQ(medians[bar].x2, boxes[bar].x2);
        EXPECT_EQ(medians[bar].width, kMedianPen);
    }
    // The bands lie under the bars: the bars' lines follow, unchanged and in their order.
    const std::vector<LineOp> lines = pictDist.lines();
    // Three boxes plus three median lines go in front of the bar lines.
    ASSERT_EQ(lines.size(), barLines.size() + 6);
    for (std::size_t index = 0; index < barLines.size(); ++index) {
        const LineOp& expected = barLines[index];
        const LineOp& line = lines[6 + index];
        EXPECT_TRUE(line.x1 == expected.x1 && line.y1 == expected.y1 && line.x2 == expected.x2
                    && line.y2 == expected.y2 && line.color == expected.color && line.kind == expected.kind)
            << "line " << index;
    }
    // The pen width in force after drawing is 1.
    EXPECT_EQ(pictDist.drawWidth(), 1);
}

TEST(EnvelopeBands, FollowTheScaleRaisedForATallerMeasuredSample)
{
    Histogram bars = fourBars();
    // A measured count taller than the synthetic one raises the shared scale from 10 to 20.
    bars.MeasuredMaxCount = 20;
    Drawn drawn(bars);
    Surface& pictDist = drawn.surfaces.pictDist;
    drawEnvelopeBands(bars, std::vector<Band>{{5, 10, 20}}, pictDist);
    const double perCount = 0.9 * std::abs(pictDist.scaleHeight()) / 20;
    const auto boxes = linesOf(pictDist, envelope_colors::kBand, LineKind::BoxFilled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].y1, 5 * perCount);
    EXPECT_FLOAT_EQ(boxes[0].y2, 20 * perCount);
    // The second synthetic bar, holding 10 grains, is drawn on the same raised scale: its top sits
    // at half of 90 %.
    EXPECT_FLOAT_EQ(linesOf(pictDist, qbColor(colors::kSynthetic), LineKind::Box)[1].y2, 10 * perCount);
}

TEST(EnvelopeBands, NothingWithoutAScaleOrWithoutBands)
{
    // With no counts BarMaxCount stays zero, so there is no scale to place bands on.
    Histogram empty;
    empty.BarBinN = 5;
    Drawn withoutScale(empty);
    const auto before = withoutScale.surfaces.pictDist.operations().size();
    const std::vector<Band> bands{{1, 2, 3}};
    drawEnvelopeBands(empty, bands, withoutScale.surfaces.pictDist);
    EXPECT_EQ(withoutScale.surfaces.pictDist.operations().size(), before);

    Drawn withScale(fourBars());
    const auto drawnBefore = withScale.surfaces.pictDist.operations().size();
    // An empty band list adds nothing, even when a scale exists.
    drawEnvelopeBands(fourBars(), {}, withScale.surfaces.pictDist);
    EXPECT_EQ(withScale.surfaces.pictDist.operations().size(), drawnBefore);
}

TEST(EnvelopeBands, BandsBeyondTheDrawnBarsAreLeftOut)
{
    Drawn drawn(fourBars());
    // Seven bands against four drawn bars: only the first four produce boxes.
    const std::vector<Band> bands(7, Band{1, 2, 3});
    drawEnvelopeBands(fourBars(), bands, drawn.surfaces.pictDist);
    EXPECT_EQ(linesOf(drawn.surfaces.pictDist, envelope_colors::kBand, LineKind::BoxFilled).size(), 4u);
}

TEST(DrawBehind, KeepsTheEarlierOperationsOnTopWithTheirPensAndScale)
{
    Surface surface("picture", 1000, 500);
    surface.setScale(500, -500);
    surface.setDrawWidth(3);
    // This line is drawn with width 3; the width in force is then changed to 4 before drawBehind.
    surface.line(0, 0, 10, 10, colors::kBlack);
    surface.setDrawWidth(4);
    drawBehind(surface, [](Surface& under) {
        under.setDrawWidth(7);
        under.circle(5, 5, 2, colors::kWhite);
    });
    const auto& operations = surface.operations();
    // The scale operation stays first, the circle drawn behind goes next, and the earlier line
    // ends up last, on top.
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<ScaleOp>(operations[0]));
    EXPECT_EQ(std::get<CircleOp>(operations[1]).width, 7);
    EXPECT_EQ(std::get<LineOp>(operations[2]).width, 3);
    // The pen width and scale set inside the callback do not leak out to later drawing.
    EXPECT_EQ(surface.drawWidth(), 4);
    EXPECT_EQ(surface.scaleHeight(), -500);
}

TEST(PearsonCloud, DotsLieOverTheDiagramAndUnderTheSamplePoints)
{
    Surface plain("pictRethati", layout::pictRethati);
    static_cast<void>(RETHATIplot(plain, PearsonSample{0.2, -0.5}, PearsonSample{0.4, 0.1}));
    Surface withCloud("pictRethati", layout::pictRethati);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The entry with a NaN skewness gives no dot, so four moments yield three dots.
    const std::vector<RunMoments> cloud{{0.1, -0.6}, {-0.3, 0.2}, {nan, 0}, {0.25, -0.4}};
    static_cast<void>(RETHATIplot(withCloud, PearsonSample{0.2, -0.5}, PearsonSample{0.4, 0.1}, {}, cloud));

    // The cloud adds its dots and nothing else, just before the two sample points.
    const auto& before = plain.operations();
    const auto& after = withCloud.operations();
    ASSERT_EQ(after.size(), before.size() + 3);
    // The last two operations of the plain plot are the two sample points; the dots are inserted
    // just before them.
    const std::size_t firstDot = before.size() - 2;
    for (std::size_t index = 0; index < 3; ++index) {
        const auto& dot = std::get<CircleOp>(after[firstDot + index]);
        // Dot 2 belongs to moment 3 because moment 2, the NaN one, was skipped.
        const auto& moments = cloud[index == 2 ? 3 : index];
        const PearsonPoint point = pearsonPoint(moments.skewness, moments.kurtosis, withCloud.width(), withCloud.height());
        EXPECT_FLOAT_EQ(dot.x, point.x);
        EXPECT_FLOAT_EQ(dot.y, point.y);
        EXPECT_EQ(dot.color, envelope_colors::kCloud);
        EXPECT_EQ(dot.radius, static_cast<float>(kCloudPointRadius));
        EXPECT_EQ(dot.width, kCloudPen);
    }
    const auto synthetic = std::get<CircleOp>(after[after.size() - 2]);
    const auto measured = std::get<CircleOp>(after.back());
    EXPECT_EQ(synthetic.color, qbColor(colors::kSynthetic));
    EXPECT_EQ(measured.color, qbColor(colors::kMeasured));
    // The sample points stay larger than the cloud's dots.
    EXPECT_GT(synthetic.radius, 2 * kCloudPointRadius);
}

}  // namespace
}  // namespace kelvara
