// The pictures that set the measured sample against the synthetic one: the radial plot, the
// cumulative distributions, the measured histogram behind the synthetic bars, and their ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/age_equation.h"
#include "plots/axis_ticks.h"
#include "plots/cdf_plot.h"
#include "plots/comparison_layout.h"
#include "plots/measured_histogram.h"
#include "plots/plot_surfaces.h"
#include "plots/radial_plot.h"
#include "plots/radial_scale.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

constexpr double kLambdaD = 1.55125e-10;

// The zeta age of a ratio for zeta 120, RhoD 4.85 and g = 0.5, written out.
double ageOfRatio(double ratio)
{
    return std::log1p(0.5 * ratio * kLambdaD * 120 * 4.85 * 1e5) / kLambdaD / 1e6;
}

TEST(RadialScale, PlacesAGrainByItsCorrectedLogRatio)
{
    const double z0 = centralLogRatio(0.4);
    EXPECT_DOUBLE_EQ(z0, std::log(0.4 / 0.6));
    const auto points = radialPoints(std::vector<TrackCounts>{{40, 60}, {1e-7, 9}}, z0);
    ASSERT_EQ(points.size(), 2u);
    const double error = std::sqrt(1 / 40.5 + 1 / 60.5);
    EXPECT_DOUBLE_EQ(points[0].precision, 1 / error);
    EXPECT_NEAR(points[0].estimate, (std::log(40.5 / 60.5) - z0) / error, 1e-12);
    // A zero-track grain stays finite: z = ln(0.5 / 9.5).
    EXPECT_NEAR(points[1].estimate * std::sqrt(1 / 0.5 + 1 / 9.5), std::log(0.5 / 9.5) - z0, 1e-6);
}

// The age scale of the arc: the slope of a grain (estimate / precision) read as an age is the age
// of its corrected ratio, whatever the calibration.
TEST(RadialScale, TheSlopeOfAGrainReadsAsItsAge)
{
    const double eta = 0.3;
    const double centralAge = ageOfRatio(eta / (1 - eta));
    const std::vector<TrackCounts> grains{{12, 40}, {80, 20}, {1e-7, 15}, {300, 310}};
    for (const RadialPoint& point : radialPoints(grains, centralLogRatio(eta))) {
        const double age = ageOfSlope(point.estimate / point.precision, centralAge, kLambdaD);
        const auto slope = slopeOfAge(age, centralAge, kLambdaD);
        ASSERT_TRUE(slope);
        EXPECT_NEAR(*slope, point.estimate / point.precision, 1e-9);
    }
    EXPECT_NEAR(ageOfSlope(std::log(80.5 / 20.5) - centralLogRatio(eta), centralAge, kLambdaD), ageOfRatio(80.5 / 20.5),
                1e-9 * ageOfRatio(80.5 / 20.5));
    EXPECT_NEAR(*slopeOfAge(centralAge, centralAge, kLambdaD), 0, 1e-15);
    EXPECT_FALSE(slopeOfAge(0, centralAge, kLambdaD));
    EXPECT_FALSE(slopeOfAge(-5, centralAge, kLambdaD));
}

CentralAge centralOf(double eta, double disp)
{
    return CentralAge{eta, ageOfRatio(eta / (1 - eta)), 2.5, disp, 0.05, std::nullopt, 12, true, std::nullopt};
}

bool inside(const Surface& surface, double x, double y)
{
    return x >= 0 && x <= surface.width() && y >= 0 && y <= surface.height();
}

TEST(RadialPlot, DrawsEveryGrainTheCentralAgeAndTheSyntheticMean)
{
    const std::vector<TrackCounts> grains{{12, 40}, {80, 20}, {1e-7, 15}, {300, 310}, {45, 0}, {60, 70}};
    Surface radial = makeRadialSurface();
    EXPECT_EQ(radial.name(), "radial");
    EXPECT_EQ(radial.width(), layout::radial.width);
    const CentralAge central = centralOf(0.45, 0.8);
    drawRadialPlot(grains, central, 150.0, kLambdaD, radial);

    const auto circles = radial.circles();
    ASSERT_EQ(circles.size(), grains.size());
    for (const CircleOp& circle : circles) {
        EXPECT_EQ(circle.color, qbColor(colors::kMeasured));
        EXPECT_TRUE(inside(radial, circle.x, circle.y));
    }
    int centralLines = 0;
    int meanLines = 0;
    for (const LineOp& line : radial.lines()) {
        EXPECT_TRUE(inside(radial, line.x1, line.y1) && inside(radial, line.x2, line.y2));
        if (line.color == qbColor(colors::kMeasured)) {
            ++centralLines;
            EXPECT_EQ(line.y1, line.y2);
        }
        if (line.color == qbColor(colors::kSynthetic)) {
            ++meanLines;
            EXPECT_EQ(line.width, 2);
        }
    }
    EXPECT_EQ(centralLines, 1);
    EXPECT_EQ(meanLines, 1);
    EXPECT_EQ(radial.drawWidth(), 1);
    const auto texts = radial.texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Central age " + formatMask(central.t, "0.0#") + " ± 2.5 Ma");
    EXPECT_EQ(texts[1].text, "Dispersion 80.0 %");
    EXPECT_EQ(texts[2].text, "Synthetic mean 150.0 Ma");
}

TEST(RadialPlot, ArcAgesRiseFromBottomToTopRightOfThePoints)
{
    const std::vector<TrackCounts> grains{{12, 40}, {80, 20}, {300, 310}, {60, 70}, {25, 30}};
    Surface radial = makeRadialSurface();
    drawRadialPlot(grains, centralOf(0.5, 0.4), std::nullopt, kLambdaD, radial);
    double rightmostPoint = 0;
    for (const CircleOp& circle : radial.circles())
        rightmostPoint = std::max<double>(rightmostPoint, circle.x);
    std::vector<std::pair<double, double>> arcLabels;  // (y, age)
    for (const TextOp& text : radial.texts())
        if (text.alignX == 0 && text.alignY == 0.5 && text.x > rightmostPoint)
            arcLabels.emplace_back(text.y, std::stod(text.text));
    ASSERT_GE(arcLabels.size(), 3u);
    std::sort(arcLabels.begin(), arcLabels.end());
    for (std::size_t index = 1; index < arcLabels.size(); ++index)
        EXPECT_LT(arcLabels[index].second, arcLabels[index - 1].second);
    for (const LineOp& line : radial.lines())
        EXPECT_NE(line.color, qbColor(colors::kSynthetic));
}

// Grains close together span few values of the round series: evenly spaced ages mark the arc.
TEST(RadialPlot, ANarrowArcStillCarriesSeveralAges)
{
    const std::vector<TrackCounts> grains{{400, 600}, {410, 590}, {395, 605}, {402, 598}};
    Surface radial = makeRadialSurface();
    drawRadialPlot(grains, centralOf(0.4, 0), std::nullopt, kLambdaD, radial);
    int arcLabels = 0;
    for (const TextOp& text : radial.texts())
        arcLabels += text.alignX == 0 && text.alignY == 0.5;
    EXPECT_GE(arcLabels, 3);
}

// Precise grains far from the centre squeeze the ±2 bar: one "±2" above it instead of three
// labels on top of each other.
TEST(RadialPlot, ASqueezedEstimateBarGetsOneLabel)
{
    const auto labels = [](const std::vector<TrackCounts>& grains) {
        Surface radial = makeRadialSurface();
        drawRadialPlot(grains, centralOf(0.5, 1), std::nullopt, kLambdaD, radial);
        std::vector<std::string> found;
        for (const TextOp& text : radial.texts())
            // The bar's labels stand right-aligned before it (the precision axis has a "0" too).
            if ((text.alignX == 1 && (text.text == "+2" || text.text == "0" || text.text == "-2")) || text.text == "±2")
                found.push_back(text.text);
        return found;
    };
    EXPECT_EQ(labels({{40, 30}, {30, 40}}), (std::vector<std::string>{"+2", "0", "-2"}));
    EXPECT_EQ(labels({{5000, 50}, {50, 5000}, {700, 650}}), std::vector<std::string>{"±2"});
}

TEST(RadialPlot, WithoutACentralAgeSaysSo)
{
    Surface radial = makeRadialSurface();
    radial.line(0, 0, 10, 10);
    drawRadialPlot(std::vector<TrackCounts>{{5, 0}}, std::nullopt, 120.0, kLambdaD, radial);
    ASSERT_EQ(radial.operations().size(), 1u);
    EXPECT_EQ(radial.texts().at(0).text, "No central age for this sample");
    // An age table: a central age of its ages, but no counts to place on the ratio scale.
    drawRadialPlot(std::vector<TrackCounts>{}, centralOf(0.4, 0), 120.0, kLambdaD, radial);
    ASSERT_EQ(radial.operations().size(), 1u);
    EXPECT_EQ(radial.texts().at(0).text, "No track counts to plot for this sample");
}

TEST(CdfPlot, DrawsBothStepFunctionsAndTheTests)
{
    const std::vector<double> workingSet{110, 120, 120, 150};
    const std::vector<double> measured{100, 130, 170};
    const auto tests = compareSamples(workingSet, measured);
    Surface cdf = makeCdfSurface();
    EXPECT_EQ(cdf.name(), "cdf");
    drawCdfPlot(workingSet, measured, tests, cdf);
    int blueRises = 0;
    int redRises = 0;
    double blueTop = 1e9;
    for (const LineOp& line : cdf.lines()) {
        EXPECT_TRUE(inside(cdf, line.x1, line.y1) && inside(cdf, line.x2, line.y2));
        const bool rise = line.x1 == line.x2 && line.y1 != line.y2 && line.kind == LineKind::Plain;
        if (line.color == qbColor(colors::kSynthetic)) {
            blueRises += rise;
            blueTop = std::min<double>(blueTop, std::min(line.y1, line.y2));
        }
        if (line.color == qbColor(colors::kMeasured))
            redRises += rise;
    }
    EXPECT_EQ(blueRises, 4);
    EXPECT_EQ(redRises, 3);
    std::vector<std::string> texts;
    for (const TextOp& text : cdf.texts())
        texts.push_back(text.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Working set, n = 4"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Measured, n = 3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), kolmogorovSmirnovText(tests->ks)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), kuiperText(tests->kuiper)), texts.end());
    EXPECT_EQ(cdf.drawWidth(), 1);
}

TEST(CdfPlot, AnEmptySampleDrawsNoSteps)
{
    Surface cdf = makeCdfSurface();
    drawCdfPlot(std::vector<double>{}, std::vector<double>{}, std::nullopt, cdf);
    for (const LineOp& line : cdf.lines())
        EXPECT_EQ(line.color, colors::kBlack);
}

TEST(CdfPlot, TestTextsRoundToThreeDecimals)
{
    EXPECT_EQ(kolmogorovSmirnovText({0.21, 0.0321, true}), "Kolmogorov–Smirnov D = 0.210, p = 0.032 (exact)");
    EXPECT_EQ(kolmogorovSmirnovText({0.5, 0.0004, false}), "Kolmogorov–Smirnov D = 0.500, p < 0.001");
    EXPECT_EQ(kuiperText({0.2905, 1}), "Kuiper V = 0.290, p = 1.000");
}

struct TickCase {
    double low;
    double high;
    int count;
    std::vector<double> ticks;
};

void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << c.low << ".." << c.high;
}

class AxisTicksTest : public testing::TestWithParam<TickCase> {};

TEST_P(AxisTicksTest, AreRoundValuesInTheRange)
{
    const TickCase& c = GetParam();
    const auto ticks = niceTicks(c.low, c.high, c.count);
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t index = 0; index < ticks.size(); ++index)
        EXPECT_NEAR(ticks[index], c.ticks[index], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AxisTicksTest,
    testing::Values(TickCase{0, 10, 5, {0, 2, 4, 6, 8, 10}}, TickCase{93, 207, 5, {100, 150, 200}},
        TickCase{0.12, 0.61, 5, {0.2, 0.3, 0.4, 0.5, 0.6}}, TickCase{-3, 3, 3, {-2, 0, 2}},
        TickCase{5, 5, 5, {}}, TickCase{1, std::nan(""), 5, {}}));

TEST(AxisTicks, RoundValuesComeFromTheSeries)
{
    const std::vector<std::pair<double, std::string>> cases{{13, "15"}, {11, "10"}, {0.27, "0.3"}, {0.16, "0.15"},
        {8.7, "10"}, {1890, "2000"}, {6.1, "7"}, {42, "50"}, {1, "1"}};
    for (const auto& [value, text] : cases) {
        const auto round = nearestRoundValue(value);
        ASSERT_TRUE(round) << value;
        EXPECT_EQ(round->text, text) << value;
        EXPECT_NEAR(round->value, std::stod(text), 1e-12) << value;
    }
    EXPECT_FALSE(nearestRoundValue(0));
    EXPECT_FALSE(nearestRoundValue(-3));
    EXPECT_FALSE(nearestRoundValue(INFINITY));
}

TEST(AxisTicks, TextsCarryTheDecimalsOfTheirStep)
{
    EXPECT_EQ(tickText(0.30000000000000004, 0.1), "0.3");
    EXPECT_EQ(tickText(150, 50), "150");
    EXPECT_EQ(tickText(0.05, 0.05), "0.05");
    EXPECT_EQ(fixedText(-0.0001, 2), "0.00");
    EXPECT_EQ(fixedText(-1.25, 1), "-1.2");
    EXPECT_EQ(fixedText(1e300, 1).size(), 303u);
    EXPECT_EQ(fixedText(INFINITY, 2), "");
}

SynthesisModel workingSetOf(const std::vector<double>& ages)
{
    SynthesisModel model;
    model.Nsel = static_cast<int>(ages.size());
    std::copy(ages.begin(), ages.end(), model.SelAge.begin() + 1);
    return model;
}

TEST(MeasuredHistogram, CountsLikeTheSyntheticBarsAndBeyondTwoHundredAges)
{
    std::vector<double> ages;
    for (int i = 0; i < 300; ++i)
        ages.push_back(95 + i * 0.4);
    const AgeAxis axis{100, 200};
    const Histogram all = countMeasuredBars(ages, axis, 10);
    Histogram first;
    Histogram rest;
    countBars(first, workingSetOf({ages.begin(), ages.begin() + 200}), axis, 10);
    countBars(rest, workingSetOf({ages.begin() + 200, ages.end()}), axis, 10);
    EXPECT_EQ(all.BarBinN, first.BarBinN);
    int maximum = 0;
    for (int bin = 1; bin <= kMaxBars; ++bin) {
        EXPECT_EQ(all.BarCount[bin], first.BarCount[bin] + rest.BarCount[bin]) << bin;
        maximum = std::max(maximum, all.BarCount[bin]);
    }
    EXPECT_EQ(all.BarMaxCount, maximum);
    EXPECT_EQ(countMeasuredBars({}, axis, 10).BarMaxCount, 0);
}

// The histogram of a working set from 100 to 200 Ma in bins of 10 Ma, with measured ages behind it.
struct Overlay {
    PlotSurfaces surfaces = makePlotSurfaces();
    Histogram histogram;
    Label lblBARside{"", 0, 0, 600, 255, true};

    Overlay(const std::vector<double>& workingSet, const std::vector<double>& measured)
    {
        countBars(histogram, workingSetOf(workingSet), {100, 200}, 10);
        drawBarsWithMeasured(histogram, {measured, static_cast<int>(workingSet.size())}, {100, 200}, 10,
                             surfaces.pictDist, surfaces.pictVertBar, loadedPlotPlaces().pictVertBar, lblBARside);
    }

    [[nodiscard]] std::vector<LineOp> bars(LineKind kind) const
    {
        std::vector<LineOp> found;
        for (const LineOp& line : surfaces.pictDist.lines())
            if (line.kind == kind)
                found.push_back(line);
        return found;
    }
    // The height of the scale's top count: 90 % of the plot.
    [[nodiscard]] double full() const { return 0.9 * surfaces.pictDist.height(); }
};

const std::vector<double> kSixGrains{105, 115, 115, 125, 125, 125};

TEST(MeasuredHistogram, TheCountScaleReachesTheTallerOfTheTwo)
{
    // Twelve measured ages for a working set of six: each measured grain counts one half, so the
    // fourth bar holds four grains' worth against the synthetic three.
    const Overlay overlay(kSixGrains, {105, 105, 105, 105, 135, 135, 135, 135, 135, 135, 135, 135});
    EXPECT_EQ(overlay.histogram.BarMaxCount, 3);
    EXPECT_EQ(overlay.histogram.MeasuredMaxCount, 4);
    const std::vector<DrawOp>& drawn = overlay.surfaces.pictDist.operations();
    ASSERT_TRUE(std::holds_alternative<ScaleOp>(drawn[0]));
    // The measured boxes first, so that the synthetic outlines lie over them.
    const auto& first = std::get<LineOp>(drawn[1]);
    const auto& fourth = std::get<LineOp>(drawn[2]);
    EXPECT_EQ(first.kind, LineKind::BoxFilled);
    EXPECT_EQ(first.color, qbColor(colors::kMeasured));
    EXPECT_FLOAT_EQ(first.x2, overlay.surfaces.pictDist.width() / 10);
    EXPECT_FLOAT_EQ(first.y2, 2.0 / 4 * overlay.full());
    EXPECT_FLOAT_EQ(fourth.x1, 3 * overlay.surfaces.pictDist.width() / 10);
    EXPECT_FLOAT_EQ(fourth.y2, overlay.full());
    const std::vector<LineOp> synthetic = overlay.bars(LineKind::Box);
    ASSERT_EQ(synthetic.size(), 10u);
    EXPECT_FLOAT_EQ(synthetic[2].y2, 3.0 / 4 * overlay.full());
    // The scale and its caption say what is drawn: ticks 0..4, "4" beside the top one.
    const std::vector<LineOp> ticks = overlay.surfaces.pictVertBar.lines();
    EXPECT_EQ(ticks.size(), 5u + 1u);
    EXPECT_FLOAT_EQ(ticks.back().y1, overlay.full());
    EXPECT_EQ(overlay.lblBARside.caption, "4");
}

struct ScaleCase {
    const char* name;
    std::vector<double> workingSet;
    std::vector<double> measured;
    int scaleCount;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class MeasuredScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(MeasuredScale, IsTheTallerBarRoundedUpToAWholeCount)
{
    const ScaleCase& c = GetParam();
    const Overlay overlay(c.workingSet, c.measured);
    EXPECT_EQ(overlay.histogram.scaleCount(), c.scaleCount);
    for (const LineOp& bar : overlay.bars(LineKind::BoxFilled))
        EXPECT_LE(bar.y2, overlay.full() * (1 + 1e-6));
    // A short tick at every count and long ones at the multiples of ten; the label beside the last.
    const std::size_t longTicks = c.scaleCount >= 10 ? 2 : 1;
    EXPECT_EQ(overlay.surfaces.pictVertBar.lines().size(), static_cast<std::size_t>(c.scaleCount + 1) + longTicks);
    EXPECT_EQ(overlay.lblBARside.caption, std::to_string(c.scaleCount < 10 ? c.scaleCount : 10));
}

// Two grains in each of the ten bars.
std::vector<double> twoPerBar()
{
    std::vector<double> ages;
    for (int bar = 0; bar < 10; ++bar)
        ages.insert(ages.end(), {103.0 + 10 * bar, 107.0 + 10 * bar});
    return ages;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasuredScale,
    testing::Values(
        // Lower than the synthetic bars: the synthetic scale stays.
        ScaleCase{"lower", kSixGrains, {105, 115, 125, 135, 145, 155}, 3},
        // Five of six measured grains in one bin for six working-set grains: 5 against 3.
        ScaleCase{"taller", kSixGrains, {145, 145, 145, 145, 145, 175}, 5},
        // Seven of nine for six: 4.67 grains' worth, a scale of 5.
        ScaleCase{"fraction", kSixGrains, {135, 135, 135, 135, 135, 135, 135, 175, 185}, 5},
        // Twelve of twenty for twenty: the label shows the long tick of 10 under the top.
        ScaleCase{"beyond_ten", twoPerBar(),
                  {155, 155, 155, 155, 155, 155, 155, 155, 155, 155, 155, 155, 105, 115, 125, 135, 165, 175, 185, 195},
                  12}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(MeasuredHistogram, WithoutMeasuredAgesOrWithoutSyntheticScaleTheBarsStandAlone)
{
    const Overlay none(kSixGrains, {});
    EXPECT_EQ(none.histogram.MeasuredMaxCount, 0);
    EXPECT_EQ(none.surfaces.pictDist.lines().size(), 10u);
    EXPECT_EQ(none.lblBARside.caption, "3");
    // No grain of the working set in the bins: no scale, and no measured bar either.
    const Overlay outside({10, 20}, {150, 150, 150});
    EXPECT_EQ(outside.histogram.scaleCount(), 0);
    EXPECT_TRUE(outside.surfaces.pictDist.lines().empty());
    EXPECT_EQ(outside.lblBARside.caption, "0");
}

}  // namespace
}  // namespace kelvara
