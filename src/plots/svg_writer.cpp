/*
 * Turns surfaces and figures into SVG text. svgBody walks a surface's display list with an
 * SvgBuilder visitor, which follows the scale operations and converts each operation's y into
 * twips from the top while x stays as given. svgDocument wraps that body in a header and a
 * background rectangle. For a figure, it places each panel's body in a translated, clipped group.
 * writeSvgFiles writes one document per surface and stops at the first failing write.
 */
#include "plots/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/base64.h"
#include "platform/paths.h"
#include "platform/text_output.h"
#include "plots/png_image.h"

namespace kelvara {
namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kTwipsPerPoint = 20;

std::string number(double value)
{
    char buffer[32];
    // Adding 0 turns a negative zero into a plain one.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value) + 0.0f);
    return std::string(buffer, result.ptr);
}

std::string colorText(Rgb color)
{
    char buffer[8];
    // Only the low 24 bits are written, so any upper byte of the colour is dropped.
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return buffer;
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string stroke(Rgb color, int width)
{
    // Pen widths are pixels, so a 2-pixel pen becomes a stroke 30 twips wide.
    return " stroke=\"" + colorText(color) + "\" stroke-width=\"" + number(width * kTwipsPerPixel) + "\"";
}

// Walks the display list, keeping the vertical scale that the operations are given in.
class SvgBuilder {
public:
    // Starts in the default scale (top 0, height equal to the picture's), which is what a list
    // that has no scale operation yet is drawn in.
    explicit SvgBuilder(const Surface& surface)
        : m_height(surface.height()), m_scaleHeight(surface.height())
    {
    }

    void operator()(const ScaleOp& scale)
    {
        m_scaleTop = scale.scaleTop;
        m_scaleHeight = scale.scaleHeight;
    }

    void operator()(const LineOp& line)
    {
        const std::string x1 = number(line.x1), x2 = number(line.x2);
        // Only y is rescaled; x is written in the surface's units as given.
        const std::string y1 = number(twips(line.y1)), y2 = number(twips(line.y2));
        if (line.kind == LineKind::Plain) {
            m_body += "<line x1=\"" + x1 + "\" y1=\"" + y1 + "\" x2=\"" + x2 + "\" y2=\"" + y2 + "\""
                + stroke(line.color, line.width) + " stroke-linecap=\"round\"/>\n";
            return;
        }
        // A path rather than a rect, so that a box of no height still shows as a line.
        const std::string fill = line.kind == LineKind::BoxFilled ? colorText(line.color) : "none";
        m_body += "<path d=\"M" + x1 + " " + y1 + "H" + x2 + "V" + y2 + "H" + x1 + "Z\" fill=\"" + fill + "\""
            + stroke(line.color, line.width) + "/>\n";
    }

    void operator()(const CircleOp& circle)
    {
        // A pen that covers at least half the radius leaves no visible hole on a screen: a dot.
        const bool dot = circle.width * kTwipsPerPixel / 2 >= circle.radius / 2;
        m_body += "<circle cx=\"" + number(circle.x) + "\" cy=\"" + number(twips(circle.y)) + "\" r=\""
            + number(circle.radius) + "\" fill=\"" + (dot ? colorText(circle.color) : "none") + "\""
            + stroke(circle.color, circle.width) + "/>\n";
    }

    void operator()(const TextOp& text)
    {
        const double size = text.pointSize * kTwipsPerPoint;
        // The baseline lies about 0.8 of the font size below the top of the text.
        const double baseline = twips(text.y) + (0.8 - text.alignY) * size;
        // alignX is snapped to three anchors: below 0.25 left, above 0.75 right, otherwise
        // centred.
        const char* anchor = text.alignX < 0.25 ? "start" : text.alignX > 0.75 ? "end" : "middle";
        m_body += "<text x=\"" + number(text.x) + "\" y=\"" + number(baseline) + "\" font-size=\"" + number(size)
            + "\" text-anchor=\"" + anchor + "\" fill=\"" + colorText(text.color) + "\">" + escaped(text.text)
            + "</text>\n";
    }

    void operator()(const ImageOp& image)
    {
        // min and abs accept corners in either order, including a negative scale height that maps
        // y1 below y2.
        const double top = std::min(twips(image.y1), twips(image.y2));
        const double height = std::abs(twips(image.y2) - twips(image.y1));
        m_body += "<image x=\"" + number(std::min(image.x1, image.x2)) + "\" y=\"" + number(top) + "\" width=\""
            + number(std::abs(image.x2 - image.x1)) + "\" height=\"" + number(height)
            + "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + base64(pngBytes(*image.image))
            + "\"/>\n";
    }

    [[nodiscard]] const std::string& body() const { return m_body; }

private:
    // Same mapping as Surface::twipsFromTop, but with the scale current at this point in the list
    // rather than at its end.
    [[nodiscard]] double twips(double y) const { return (y - m_scaleTop) * m_height / m_scaleHeight; }

    double m_height;
    double m_scaleTop = 0;
    double m_scaleHeight;
    std::string m_body;
};

std::string svgBody(const Surface& surface)
{
    SvgBuilder builder(surface);
    for (const DrawOp& operation : surface.operations())
        std::visit(builder, operation);
    return builder.body();
}

// The opening of a document of width × height twips.
std::string svgStart(double width, double height, const std::string& title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + number(width / kTwipsPerPixel) + "\" height=\"" + number(height / kTwipsPerPixel) + "\" viewBox=\"0 0 "
        + number(width) + " " + number(height) + "\" font-family=\"DejaVu Sans, sans-serif\">\n" + "<title>"
        + escaped(title) + "</title>\n";
}

std::string filledRect(double width, double height, Rgb color)
{
    return "<rect width=\"" + number(width) + "\" height=\"" + number(height) + "\" fill=\"" + colorText(color)
        + "\"";
}

}  // namespace

std::string svgDocument(const Surface& surface)
{
    // The standalone document frames the picture with a one-pixel grey border.
    return svgStart(surface.width(), surface.height(), surface.name())
        + filledRect(surface.width(), surface.height(), surface.backColor()) + " stroke=\"#808080\" stroke-width=\""
        + number(kTwipsPerPixel) + "\"/>\n" + svgBody(surface) + "</svg>\n";
}

std::string svgDocument(const Figure& figure)
{
    std::string document = svgStart(figure.width, figure.height, figure.name)
        + filledRect(figure.width, figure.height, colors::kWhite) + "/>\n";
    for (std::size_t i = 0; i < figure.panels.size(); ++i) {
        const Surface& surface = figure.panels[i].surface;
        // A group moved to the panel's place and clipped to its rectangle (in the group's own units).
        const std::string clip = "panel" + std::to_string(i + 1);
        // Inside defs, so that a viewer that cannot clip does not draw the clip's rectangle instead.
        document += "<defs><clipPath id=\"" + clip + "\"><rect width=\"" + number(surface.width()) + "\" height=\""
            + number(surface.height()) + "\"/></clipPath></defs>\n<g transform=\"translate(" + number(figure.panels[i].left) + " "
            + number(figure.panels[i].top) + ")\" clip-path=\"url(#" + clip + ")\">\n";
        // The figure's background is already white, so only a panel of another colour needs its
        // own rectangle.
        if (surface.backColor() != colors::kWhite)
            document += filledRect(surface.width(), surface.height(), surface.backColor()) + "/>\n";
        document += svgBody(surface) + "</g>\n";
    }
    return document + "</svg>\n";
}

Result<std::vector<std::string>> writeSvgFiles(std::span<const Surface* const> surfaces, const std::string& folder)
{
    std::vector<std::string> written;
    for (const Surface* surface : surfaces) {
        const std::string path = joinPath(folder, surface->name() + ".svg");
        // Files written before a failure stay on disk, and their paths are not returned.
        if (auto error = writeTextFile(path, svgDocument(*surface)))
            return *error;
        written.push_back(path);
    }
    return written;
}

}  // namespace kelvara
