#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plots/surface.h"

namespace kelvara {

// A plot as it goes into a paper: the window's picture with everything the window shows around
// it in separate strips and labels (axes, ticks, numbers, titles) and a legend, in one picture.

// A surface placed on a figure, in twips from the figure's top left corner. It is clipped to its
// own rectangle; on the white page its background shows only where it is not white, so a panel
// of decorations can lie over the plot it frames.
struct FigurePanel {
    Surface surface;
    double left = 0;
    double top = 0;
};

// The panels are drawn in order on a white page of width × height twips.
struct Figure {
    std::string name;
    double width = 0;
    double height = 0;
    std::vector<FigurePanel> panels;
};

// A linear axis along the plot's bottom (first value at the left edge) or its left side (first
// value at the bottom edge).
struct FigureAxis {
    double first = 0;
    double last = 1;
    std::string title;
};

// How a legend entry shows the colour it explains.
enum class LegendMark { Line, ThinLine, Box, FilledBox, Dot };

struct LegendEntry {
    std::string text;
    Rgb color;
    LegendMark mark;
};

// What a figure adds to its plot: a title above it; with axes, a black frame with outward ticks
// at round values, their numbers and the axis titles (the vertical axis's above its numbers);
// the legend under it all.
struct FigureFrame {
    std::string title;
    std::optional<FigureAxis> x;
    std::optional<FigureAxis> y;
    std::vector<LegendEntry> legend;
};

// The plot framed as a figure named `name`.
[[nodiscard]] Figure framedFigure(std::string name, const Surface& plot, const FigureFrame& frame);

// A plot that draws its own axes and legend, with a title above it; named as the plot.
[[nodiscard]] Figure titledFigure(const Surface& plot, std::string title);

// Figures side by side, `columns` to a row, each column as wide and each row as high as its
// largest figure; each figure at the top left of its cell.
[[nodiscard]] Figure combinedFigure(std::string name, std::span<const Figure> figures, int columns);

} // namespace kelvara
