#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/layout.h"
#include "plots/palette.h"
#include "plots/raster_image.h"

namespace kelvara {

// A rectangle of a Line call: plain line, box outline (B) or filled box (BF).
enum class LineKind { Plain, Box, BoxFilled };

// One drawing operation, in the surface's own coordinates (its vertical scale applies).
// Pen widths are whole pixels at the reference density of 15 twips per pixel.
struct LineOp {
    float x1, y1, x2, y2;
    Rgb color;
    LineKind kind;
    int width;
};

struct CircleOp {
    float x, y, radius;
    Rgb color;
    int width;

    bool operator==(const CircleOp&) const = default;
};

// Fixed text drawn inside a surface (axis numbers and titles of a background diagram).
// x, y is the anchor; alignX 0 left, 0.5 centre, 1 right; alignY 0 top, 0.5 middle, 1 bottom.
struct TextOp {
    float x, y;
    std::string text;
    Rgb color;
    double alignX = 0;
    double alignY = 0;
    int pointSize = 8;
};

// The vertical scale from here on: ScaleTop is the y at the top edge, ScaleHeight the extent
// of the height in those units (negative: y grows upwards).
struct ScaleOp {
    double scaleTop, scaleHeight;
};

// An image stretched over the rectangle between two corners (x1, y1 top left, x2, y2 bottom right in
// the current scale). Images are large and never change once drawn, so copies share them.
struct ImageOp {
    float x1, y1, x2, y2;
    std::shared_ptr<const RasterImage> image;
};

using DrawOp = std::variant<LineOp, CircleOp, TextOp, ScaleOp, ImageOp>;

// A plot picture as a display list. Cls empties the list; every plot routine redraws its
// surface from scratch, so the list is always the whole picture.
class Surface {
public:
    Surface(std::string name, double width, double height);
    Surface(std::string name, const Geometry& geometry);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] double height() const { return m_height; }

    void cls();
    // A line in the given colour, or in ForeColor without one.
    void line(double x1, double y1, double x2, double y2, LineKind kind = LineKind::Plain);
    void line(double x1, double y1, double x2, double y2, Rgb color, LineKind kind = LineKind::Plain);
    void circle(double x, double y, double radius, Rgb color);
    // Takes back the last operation when it is this circle (a highlight over the finished
    // picture); changes nothing when the picture has been drawn again since.
    void eraseLastCircle(const CircleOp& circle);
    void text(double x, double y, std::string caption, Rgb color, double alignX = 0, double alignY = 0,
              int pointSize = 8);

    void image(double x1, double y1, double x2, double y2, std::shared_ptr<const RasterImage> picture);

    void setDrawWidth(int pixels);
    [[nodiscard]] int drawWidth() const { return m_drawWidth; }
    void setForeColor(Rgb color) { m_foreColor = color; }
    [[nodiscard]] Rgb foreColor() const { return m_foreColor; }

    // The background that Cls leaves (white unless set).
    void setBackColor(Rgb color) { m_backColor = color; }
    [[nodiscard]] Rgb backColor() const { return m_backColor; }

    void setScale(double scaleTop, double scaleHeight);
    [[nodiscard]] double scaleTop() const { return m_scaleTop; }
    [[nodiscard]] double scaleHeight() const { return m_scaleHeight; }
    // Twips from the top edge of a y in the current scale.
    [[nodiscard]] double twipsFromTop(double y) const;

    [[nodiscard]] const std::vector<DrawOp>& operations() const { return m_operations; }
    // The lines drawn so far, in order (the most asserted part of a display list).
    [[nodiscard]] std::vector<LineOp> lines() const;
    [[nodiscard]] std::vector<CircleOp> circles() const;
    [[nodiscard]] std::vector<TextOp> texts() const;

private:
    std::string m_name;
    double m_width;
    double m_height;
    double m_scaleTop = 0;
    double m_scaleHeight;
    int m_drawWidth = 1;
    Rgb m_foreColor = colors::kBlack;
    Rgb m_backColor = colors::kWhite;
    std::vector<DrawOp> m_operations;
};

// A label of the window: caption, position and size in window twips, visibility.
struct Label {
    std::string caption;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    bool enabled = true;
    // Horizontal alignment of the caption: 0 left, 0.5 centre, 1 right.
    double align = 0;
};

}  // namespace kelvara
