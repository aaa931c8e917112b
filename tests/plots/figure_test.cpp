// A plot framed as a figure for a paper: ticks at round values in the right places, numbers and
// titles inside the figure, a legend that lists every colour, and panels clipped when written.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "plots/figure.h"
#include "plots/svg_writer.h"

namespace kelvara {
namespace {

// Plot size in twips; the tests compute tick positions as fractions of these.
constexpr double kPlotWidth = 3000;
constexpr double kPlotHeight = 2000;

// One diagonal line in the synthetic colour, so the plot panel is not empty.
Surface plotWithAnX()
{
    Surface plot("pictTest", kPlotWidth, kPlotHeight);
    plot.line(0, 0, kPlotWidth, kPlotHeight, qbColor(colors::kSynthetic));
    return plot;
}

// framedFigure puts the frame's decorations as the last panel and the plot as the first; these
// helpers depend on that order.
const Surface& decorations(const Figure& figure)
{
    return figure.panels.back().surface;
}

std::vector<std::string> textsOf(const Surface& surface)
{
    std::vector<std::string> texts;
    for (const TextOp& text : surface.texts())
        texts.push_back(text.text);
    return texts;
}

// Returns the first text with exactly this caption, or nullopt when there is none.
std::optional<TextOp> findText(const Surface& surface, const std::string& caption)
{
    for (const TextOp& text : surface.texts())
        if (text.text == caption)
            return text;
    return std::nullopt;
}

TEST(FramedFigure, PlacesTheTickNumbersWhereTheirValuesLieOnThePlot)
{
    const Figure figure = framedFigure("profile", plotWithAnX(),
                                       {"Age / elevation profile", FigureAxis{10, 110, "Age [Ma]"},
                                        FigureAxis{0, 3000, "Elevation [m]"}, {}});
    // One panel for the plot and one for the frame.
    ASSERT_EQ(figure.panels.size(), 2u);
    const FigurePanel& plot = figure.panels.front();
    EXPECT_EQ(plot.surface.name(), "pictTest");
    const Surface& frame = decorations(figure);

    struct Tick {
        const char* text;
        double x;
        double y;
    };
    // Age 20 lies a tenth of the way along the axis from 10 to 110; elevation 1000 a third of the
    // way up from the bottom edge.
    for (const Tick& tick : {Tick{"20", 0.1 * kPlotWidth, -1}, Tick{"100", 0.9 * kPlotWidth, -1},
                             Tick{"0", -1, kPlotHeight}, Tick{"1000", -1, kPlotHeight * 2 / 3},
                             Tick{"3000", -1, 0}}) {
        const std::optional<TextOp> number = findText(frame, tick.text);
        ASSERT_TRUE(number) << tick.text;
        // A negative x marks a tick on the vertical axis. Horizontal axis numbers go below the
        // plot, vertical axis numbers to its left.
        if (tick.x >= 0) {
            EXPECT_NEAR(number->x, plot.left + tick.x, 1e-3) << tick.text;
            EXPECT_GT(number->y, plot.top + kPlotHeight) << tick.text;
        } else {
            // Surface y grows downward, so elevation 1000 on 0 to 3000 lies at 2/3 of the height
            // from the top and 3000 at the top.
            EXPECT_NEAR(number->y, plot.top + tick.y, 1e-3) << tick.text;
            EXPECT_LT(number->x, plot.left) << tick.text;
        }
    }
    // Values outside the axis get no tick.
    EXPECT_FALSE(findText(frame, "120"));
    EXPECT_FALSE(findText(frame, "4000"));
    for (const char* title : {"Age / elevation profile", "Age [Ma]", "Elevation [m]"})
        EXPECT_TRUE(findText(frame, title)) << title;

    // A black frame exactly around the plot.
    const std::vector<LineOp> lines = frame.lines();
    // The first Box-kind line is the frame around the plot.
    const auto box = std::find_if(lines.begin(), lines.end(), [](const LineOp& line) { return line.kind == LineKind::Box; });
    ASSERT_NE(box, lines.end());
    EXPECT_FLOAT_EQ(box->x1, static_cast<float>(plot.left));
    EXPECT_FLOAT_EQ(box->y1, static_cast<float>(plot.top));
    EXPECT_FLOAT_EQ(box->x2, static_cast<float>(plot.left + kPlotWidth));
    EXPECT_FLOAT_EQ(box->y2, static_cast<float>(plot.top + kPlotHeight));
    EXPECT_EQ(box->color, colors::kBlack);
}

// Everything the frame writes lies inside the figure, however long the title or legend: an
// estimate of each text's width keeps it from being cut at the edge.
TEST(FramedFigure, KeepsTitlesAndLegendInsideTheFigure)
{
    struct Case {
        const char* name;
        FigureFrame frame;
    };
    // Seven long identical entries, too wide to share a row.
    const std::vector<LegendEntry> manyEntries(7, LegendEntry{"Synthetic sample, n = 100", qbColor(9), LegendMark::Box});
    const std::vector<Case> cases{
        {"axes", {"Short", FigureAxis{0, 1, "x"}, FigureAxis{0, 1, "y"}, {}}},
        {"long title",
         {"A title much longer than the plot is wide, as a paper's caption might be", std::nullopt, std::nullopt, {}}},
        {"long axis title", {"", FigureAxis{0, 1, "x"}, FigureAxis{0, 1, std::string(90, 'y')}, {}}},
        {"many legend entries", {"Legend", FigureAxis{0, 1, "x"}, std::nullopt, manyEntries}},
    };
    for (const Case& test : cases) {
        // Each case checks both that the figure is at least as wide as the plot and that every
        // text fits inside it.
        const Figure figure = framedFigure(test.name, plotWithAnX(), test.frame);
        EXPECT_GE(figure.width, kPlotWidth) << test.name;
        for (const TextOp& text : decorations(figure).texts()) {
            // Width estimate of 0.62 of the point size per character, converted to twips at 20 per
            // point: 10 characters at 10 pt give 10 × 0.62 × 10 × 20 = 1240 twips.
            const double width = static_cast<double>(text.text.size()) * 0.62 * text.pointSize * 20;
            // alignX is the fraction of the width that lies left of x, so 0 is left-aligned and 1
            // right-aligned.
            const double left = text.x - width * text.alignX;
            EXPECT_GE(left, 0) << test.name << ": " << text.text;
            // A small tolerance allows text that ends exactly at the right edge.
            EXPECT_LE(left + width, figure.width + 1e-6) << test.name << ": " << text.text;
            EXPECT_GE(text.y, 0) << test.name << ": " << text.text;
            EXPECT_LE(text.y, figure.height) << test.name << ": " << text.text;
        }
    }
    // Seven entries do not fit in one row of a plot 3000 twips wide: they wrap, each listed once.
    const Figure legend = framedFigure("legend", plotWithAnX(), cases.back().frame);
    const std::vector<std::string> texts = textsOf(decorations(legend));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Synthetic sample, n = 100"), 7);
    std::vector<float> rows;
    for (const TextOp& text : decorations(legend).texts())
        if (text.text == "Synthetic sample, n = 100")
            rows.push_back(text.y);
    // More than one distinct y among the entries means the legend wrapped onto several rows.
    EXPECT_GT(std::set<float>(rows.begin(), rows.end()).size(), 1u);
}

TEST(FramedFigure, ALegendEntryShowsItsColourInItsOwnMark)
{
    const Rgb red = qbColor(colors::kMeasured);
    const Rgb band = rgb(204, 222, 255);
    const Figure figure = framedFigure("histogram", plotWithAnX(),
                                       {"", FigureAxis{0, 1, "x"}, FigureAxis{0, 1, "y"},
                                        {{"Measured", red, LegendMark::FilledBox},
                                         {"Envelope", band, LegendMark::Line},
                                         {"Point", qbColor(colors::kSimulated), LegendMark::Dot}}});
    const Surface& frame = decorations(figure);
    const std::vector<LineOp> lines = frame.lines();
    // A FilledBox mark is drawn as a filled box in the entry's colour.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LineOp& line) {
        return line.color == red && line.kind == LineKind::BoxFilled;
    }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LineOp& line) {
        // A Line mark is a horizontal plain line, equal y at both ends.
        return line.color == band && line.kind == LineKind::Plain && line.y1 == line.y2;
    }));
    // A Dot mark is the frame's only circle.
    ASSERT_EQ(frame.circles().size(), 1u);
    EXPECT_EQ(frame.circles()[0].color, qbColor(colors::kSimulated));
    // The legend lies below the plot.
    for (const char* entry : {"Measured", "Envelope", "Point"})
        EXPECT_GT(findText(frame, entry)->y, figure.panels.front().top + kPlotHeight) << entry;
}

TEST(FramedFigure, APlotWithItsOwnAxesGetsOnlyATitle)
{
    const Figure figure = titledFigure(plotWithAnX(), "Radial plot");
    // titledFigure takes the name of the plot's surface.
    EXPECT_EQ(figure.name, "pictTest");
    EXPECT_EQ(textsOf(decorations(figure)), std::vector<std::string>{"Radial plot"});
    EXPECT_TRUE(decorations(figure).lines().empty());
    // The plot is pushed down to leave room for the title above it.
    EXPECT_GT(figure.panels.front().top, 0);
}

TEST(CombinedFigure, PutsEachFigureInItsCellOfTheGrid)
{
    Surface wide("wide", 4000, 1000);
    Surface tall("tall", 1000, 5000);
    // Two columns fill row by row: A and B in the first row, C and D in the second, so A and C
    // share the first column.
    const std::vector<Figure> figures{titledFigure(wide, "A"), titledFigure(tall, "B"), titledFigure(tall, "C"),
                                      titledFigure(wide, "D")};
    const Figure combined = combinedFigure("all", figures, 2);
    EXPECT_EQ(combined.name, "all");
    // Columns as wide as their widest figure, rows as high as their highest.
    const double firstColumn = std::max(figures[0].width, figures[2].width);
    const double firstRow = std::max(figures[0].height, figures[1].height);
    EXPECT_DOUBLE_EQ(combined.width, firstColumn + std::max(figures[1].width, figures[3].width));
    EXPECT_DOUBLE_EQ(combined.height, firstRow + std::max(figures[2].height, figures[3].height));
    // Each titled figure brings two panels, its plot and its decorations, so four figures give
    // eight.
    ASSERT_EQ(combined.panels.size(), 8u);
    // Figure D's plot, in the second row's second column.
    EXPECT_DOUBLE_EQ(combined.panels[6].left, firstColumn + figures[3].panels[0].left);
    EXPECT_DOUBLE_EQ(combined.panels[6].top, firstRow + figures[3].panels[0].top);
    EXPECT_EQ(combined.panels[6].surface.name(), "wide");
}

TEST(FigureSvg, MovesEachPanelToItsPlaceAndClipsItToItsRectangle)
{
    Surface strip("strip", 300, 200);
    strip.setBackColor(colors::kLightYellow);
    // The line runs well past both sides of the 300-wide strip, so it is only bounded by the clip
    // path.
    strip.line(-1000, 100, 1000, 100, qbColor(colors::kSynthetic));
    // Panels are given with the left and top of their placement; the strip sits at (100, 50) on a
    // 1000 by 800 page.
    const Figure figure{"figure", 1000, 800, {{strip, 100, 50}, {Surface("clear", 1000, 800), 0, 0}}};
    const std::string svg = svgDocument(figure);
    EXPECT_NE(svg.find("viewBox=\"0 0 1000 800\""), std::string::npos) << svg;
    // The first panel gets clip path panel1, sized to the panel, and a group translated to its
    // place.
    EXPECT_NE(svg.find("<defs><clipPath id=\"panel1\"><rect width=\"300\" height=\"200\"/></clipPath></defs>\n"
                       "<g transform=\"translate(100 50)\" clip-path=\"url(#panel1)\">"),
              std::string::npos)
        << svg;
    // The coloured panel shows its background; the white one lets the panel below show through.
    const auto count = [&](const std::string& part) {
        std::size_t found = 0;
        // Restarts one character after each hit, so overlapping matches are also counted.
        for (std::size_t at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1))
            ++found;
        return found;
    };
    // The full-page white panel draws no background of its own: only the page rectangle has this
    // fill.
    EXPECT_EQ(count("<rect width=\"1000\" height=\"800\" fill=\"#ffffff\""), 1u);  // the page alone
    // The strip's coloured background appears once.
    EXPECT_EQ(count("fill=\"#ffffc0\""), 1u);
}

}  // namespace
}  // namespace kelvara
