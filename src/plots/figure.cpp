/*
 * Builds paper figures from a plot surface. framedFigure computes round tick values for each axis,
 * and layoutFrame sizes the margins from estimated text widths rather than measured fonts. Title,
 * axes and legend go onto a separate decoration surface. That surface is placed after the plot
 * panel at 0,0, so it lies over the plot. combinedFigure tiles finished figures in a grid by
 * shifting copies of their panels.
 */
#include "plots/figure.h"

#include <algorithm>
#include <cmath>

#include "plots/axis_ticks.h"

namespace kelvara {
namespace {

// Sizes in twips (20 to the point).
constexpr double kMargin = 150;
constexpr double kTwipsPerPoint = 20;
constexpr int kTitlePoints = 10;
constexpr int kTextPoints = 8;
constexpr double kTitleBand = 340;
constexpr double kAxisTitleBand = 280;
constexpr double kTickLength = 80;
constexpr double kTickGap = 50;
constexpr double kLegendRow = 280;
constexpr double kLegendMarkWidth = 300;
constexpr double kLegendMarkGap = 90;
constexpr double kLegendEntryGap = 300;
// Ticks asked for on an axis; niceTicks gives about as many at round values.
constexpr int kTicksPerAxis = 5;
// The width of an average character of the sans-serif font, as a share of its size: enough to
// keep numbers and legend entries apart without measuring them with a toolkit.
constexpr double kCharacterWidth = 0.62;

double textWidth(const std::string& text, int points)
{
    // Count characters, not the bytes of their UTF-8 encoding.
    const auto characters
        = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // Example: 5 characters at 8 points give 5 · 0.62 · 8 · 20 = 496 twips.
    return static_cast<double>(characters) * kCharacterWidth * points * kTwipsPerPoint;
}

double textHeight(int points)
{
    return points * kTwipsPerPoint;
}

struct AxisMarks {
    std::vector<double> positions;
    std::vector<std::string> texts;
};

// Round values of the axis, each at its share of `length` from the axis start.
AxisMarks axisMarks(const FigureAxis& axis, double length)
{
    AxisMarks marks;
    const double low = std::fmin(axis.first, axis.last);
    const double high = std::fmax(axis.first, axis.last);
    const std::vector<double> ticks = niceTicks(low, high, kTicksPerAxis);
    const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : 1;
    for (const double value : ticks) {
        // Measured from axis.first, so an axis with first above last is drawn mirrored. Example:
        // 0..100 over 4000 twips puts 25 at 1000.
        marks.positions.push_back((value - axis.first) / (axis.last - axis.first) * length);
        marks.texts.push_back(tickText(value, step));
    }
    return marks;
}

double widestText(const std::vector<std::string>& texts, int points)
{
    double widest = 0;
    for (const std::string& text : texts)
        widest = std::fmax(widest, textWidth(text, points));
    return widest;
}

double legendEntryWidth(const LegendEntry& entry)
{
    return kLegendMarkWidth + kLegendMarkGap + textWidth(entry.text, kTextPoints);
}

// Rows of legend entries that fit into `width`, each row at least one entry.
std::vector<std::vector<const LegendEntry*>> legendRows(const std::vector<LegendEntry>& legend, double width)
{
    std::vector<std::vector<const LegendEntry*>> rows;
    double used = 0;
    for (const LegendEntry& entry : legend) {
        const double needed = legendEntryWidth(entry);
        // Starts a new row when the entry plus its gap would overflow. Example: width 3000 and
        // entries of 1200 fit two to a row (2700), then the third opens a new one. An entry wider
        // than the row still gets a row to itself.
        if (rows.empty() || used + kLegendEntryGap + needed > width) {
            rows.emplace_back();
            used = needed;
        } else {
            used += kLegendEntryGap + needed;
        }
        // The rows point into frame.legend, so they are valid only while that vector lives
        // unchanged.
        rows.back().push_back(&entry);
    }
    return rows;
}

void drawLegendMark(Surface& surface, const LegendEntry& entry, double x, double middle)
{
    constexpr double kBoxHalfHeight = 70;
    constexpr double kDotRadius = 45;
    const double right = x + kLegendMarkWidth;
    switch (entry.mark) {
    case LegendMark::Line:
        surface.setDrawWidth(2);
        surface.line(x, middle, right, middle, entry.color);
        break;
    case LegendMark::ThinLine:
        surface.line(x, middle, right, middle, entry.color);
        break;
    case LegendMark::Box:
        surface.setDrawWidth(2);
        surface.line(x, middle - kBoxHalfHeight, right, middle + kBoxHalfHeight, entry.color, LineKind::Box);
        break;
    case LegendMark::FilledBox:
        surface.line(
            x, middle - kBoxHalfHeight, right, middle + kBoxHalfHeight, entry.color, LineKind::BoxFilled);
        break;
    case LegendMark::Dot:
        // A pen as wide as the radius fills the ring.
        surface.setDrawWidth(static_cast<int>(kDotRadius / 15));
        surface.circle((x + right) / 2, middle, kDotRadius, entry.color);
        break;
    }
    // Each mark case leaves the pen reset, so the label and later marks use a thin pen.
    surface.setDrawWidth(1);
}

void drawLegend(
    Surface& surface, const std::vector<std::vector<const LegendEntry*>>& rows, double left, double top)
{
    double middle = top + kLegendRow / 2;
    for (const auto& row : rows) {
        double x = left;
        for (const LegendEntry* entry : row) {
            drawLegendMark(surface, *entry, x, middle);
            surface.text(x + kLegendMarkWidth + kLegendMarkGap, middle, entry->text, colors::kBlack, 0, 0.5,
                kTextPoints);
            // Advances by the same legendEntryWidth that legendRows measured, so each row is drawn
            // as wide as it was planned.
            x += legendEntryWidth(*entry) + kLegendEntryGap;
        }
        middle += kLegendRow;
    }
}

// Where the plot sits in its figure and how large the figure is.
struct FrameLayout {
    double plotLeft = kMargin;
    double plotTop = kMargin;
    double width = 0;
    double height = 0;
    double legendTop = 0;
    std::vector<std::vector<const LegendEntry*>> legend;
};

FrameLayout layoutFrame(const Surface& plot, const FigureFrame& frame, const AxisMarks& x, const AxisMarks& y)
{
    FrameLayout layout;
    // A title band and a y-axis title band push the plot down. The widest y number plus the tick
    // length and gap push it right.
    if (!frame.title.empty())
        layout.plotTop += kTitleBand;
    if (frame.y) {
        layout.plotTop += kAxisTitleBand;
        layout.plotLeft += widestText(y.texts, kTextPoints) + kTickLength + kTickGap;
    }
    double right = layout.plotLeft + plot.width() + kMargin;
    if (frame.x && !x.texts.empty())
        right += textWidth(x.texts.back(), kTextPoints) / 2;
    // Title and y-axis title are drawn from kMargin, so the figure is widened to hold either of
    // them with margins on both sides.
    const double axisTitleRight = kMargin + textWidth(frame.y ? frame.y->title : "", kTextPoints) + kMargin;
    const double titleRight = kMargin + textWidth(frame.title, kTitlePoints) + kMargin;
    layout.width = std::fmax(right, std::fmax(axisTitleRight, titleRight));

    double bottom = layout.plotTop + plot.height();
    if (frame.x)
        bottom += kTickLength + kTickGap + textHeight(kTextPoints) + kAxisTitleBand;
    // Half a margin separates the axes from the legend, but only when there is a legend.
    layout.legendTop = bottom + (frame.legend.empty() ? 0 : kMargin / 2);
    // Legend rows may span from plotLeft to one margin short of the figure's right edge. The fmax
    // keeps the width positive.
    layout.legend = legendRows(frame.legend, std::fmax(layout.width - layout.plotLeft - kMargin, 1));
    layout.height = layout.legendTop + static_cast<double>(layout.legend.size()) * kLegendRow + kMargin;
    return layout;
}

void drawAxes(Surface& decor, const FigureFrame& frame, const FrameLayout& layout, const Surface& plot,
    const AxisMarks& x, const AxisMarks& y)
{
    const double left = layout.plotLeft;
    const double top = layout.plotTop;
    const double bottom = top + plot.height();
    // Draws the frame at the plot's own size and place, over its edges.
    decor.line(left, top, left + plot.width(), bottom, colors::kBlack, LineKind::Box);
    if (frame.x) {
        for (std::size_t i = 0; i < x.positions.size(); ++i) {
            const double at = left + x.positions[i];
            decor.line(at, bottom, at, bottom + kTickLength, colors::kBlack);
            decor.text(at, bottom + kTickLength + kTickGap, x.texts[i], colors::kBlack, 0.5, 0, kTextPoints);
        }
        const double titleTop
            = bottom + kTickLength + kTickGap + textHeight(kTextPoints) + kAxisTitleBand / 3;
        decor.text(left + plot.width() / 2, titleTop, frame.x->title, colors::kBlack, 0.5, 0, kTextPoints);
    }
    if (frame.y) {
        for (std::size_t i = 0; i < y.positions.size(); ++i) {
            // y positions count upward from the plot's bottom edge.
            const double at = bottom - y.positions[i];
            decor.line(left - kTickLength, at, left, at, colors::kBlack);
            decor.text(left - kTickLength - kTickGap, at, y.texts[i], colors::kBlack, 1, 0.5, kTextPoints);
        }
        decor.text(kMargin, top - kAxisTitleBand / 3, frame.y->title, colors::kBlack, 0, 1, kTextPoints);
    }
}

} // namespace

Figure framedFigure(std::string name, const Surface& plot, const FigureFrame& frame)
{
    const AxisMarks x = frame.x ? axisMarks(*frame.x, plot.width()) : AxisMarks{};
    const AxisMarks y = frame.y ? axisMarks(*frame.y, plot.height()) : AxisMarks{};
    const FrameLayout layout = layoutFrame(plot, frame, x, y);

    Surface decor(name + "-frame", layout.width, layout.height);
    if (!frame.title.empty()) {
        // Centred over the plot where the figure is wide enough, otherwise over the figure.
        const double halfTitle = textWidth(frame.title, kTitlePoints) / 2;
        // The fmax keeps the clamp's bounds ordered when the title is wider than the figure's
        // inner width. Example: a centre of 2000, half-title 1500 and width 3200 give bounds
        // 1650..1650, so the centre is 1650.
        const double centre = std::clamp(layout.plotLeft + plot.width() / 2, kMargin + halfTitle,
            std::fmax(layout.width - kMargin - halfTitle, kMargin + halfTitle));
        decor.text(centre, kMargin, frame.title, colors::kBlack, 0.5, 0, kTitlePoints);
    }
    if (frame.x || frame.y)
        drawAxes(decor, frame, layout, plot, x, y);
    drawLegend(decor, layout.legend, layout.plotLeft, layout.legendTop);

    // The plot panel comes first, so the decoration panel lies over it.
    Figure figure{std::move(name), layout.width, layout.height, {}};
    figure.panels.push_back({plot, layout.plotLeft, layout.plotTop});
    figure.panels.push_back({std::move(decor), 0, 0});
    return figure;
}

Figure titledFigure(const Surface& plot, std::string title)
{
    // No axes and no legend, so only the title band is added around the plot.
    return framedFigure(plot.name(), plot, FigureFrame{std::move(title), std::nullopt, std::nullopt, {}});
}

Figure combinedFigure(std::string name, std::span<const Figure> figures, int columns)
{
    // Columns below 1 count as 1, and rows are rounded up; for example, 5 figures in 2 columns
    // take 3 rows.
    const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t rows = (figures.size() + perRow - 1) / perRow;
    std::vector<double> columnWidths(perRow, 0);
    std::vector<double> rowHeights(rows, 0);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        columnWidths[i % perRow] = std::fmax(columnWidths[i % perRow], figures[i].width);
        rowHeights[i / perRow] = std::fmax(rowHeights[i / perRow], figures[i].height);
    }
    Figure combined{std::move(name), 0, 0, {}};
    for (const double width : columnWidths)
        combined.width += width;
    for (const double height : rowHeights)
        combined.height += height;

    for (std::size_t i = 0; i < figures.size(); ++i) {
        double left = 0;
        // Each figure's offset is the sum of the widths of the columns before it and the heights
        // of the rows above it.
        for (std::size_t column = 0; column < i % perRow; ++column)
            left += columnWidths[column];
        double top = 0;
        for (std::size_t row = 0; row < i / perRow; ++row)
            top += rowHeights[row];
        for (const FigurePanel& panel : figures[i].panels)
            combined.panels.push_back({panel.surface, left + panel.left, top + panel.top});
    }
    return combined;
}

} // namespace kelvara
