/*
 * Records drawing calls as a display list that the SVG writer and the tests read back. The pen
 * width and colour current at each call are copied into its operation. The vertical scale is
 * stored as an operation of its own, so a later setScale changes only the operations that follow
 * it.
 */
#include "plots/surface.h"

#include <algorithm>

namespace kelvara {

Surface::Surface(std::string name, double width, double height)
    : m_name(std::move(name)), m_width(width), m_height(height), m_scaleHeight(height)
{
}

Surface::Surface(std::string name, const Geometry& geometry) : Surface(std::move(name), geometry.width, geometry.height)
{
}

void Surface::cls()
{
    m_operations.clear();
    // Cls keeps the current vertical scale: unless it is the default (top 0, height equal to the
    // surface's height), it is recorded again so the emptied list still draws in it.
    if (m_scaleTop != 0 || m_scaleHeight != m_height)
        m_operations.emplace_back(ScaleOp{m_scaleTop, m_scaleHeight});
}

void Surface::line(double x1, double y1, double x2, double y2, LineKind kind)
{
    line(x1, y1, x2, y2, m_foreColor, kind);
}

void Surface::line(double x1, double y1, double x2, double y2, Rgb color, LineKind kind)
{
    m_operations.emplace_back(LineOp{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                     static_cast<float>(y2), color, kind, m_drawWidth});
}

void Surface::circle(double x, double y, double radius, Rgb color)
{
    m_operations.emplace_back(
        CircleOp{static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius), color, m_drawWidth});
}

void Surface::eraseLastCircle(const CircleOp& circle)
{
    if (m_operations.empty())
        return;
    const auto* last = std::get_if<CircleOp>(&m_operations.back());
    // Equality compares every field, pen width included, so a circle equal in place and colour but
    // drawn with another width is not taken back.
    if (last && *last == circle)
        m_operations.pop_back();
}

void Surface::text(double x, double y, std::string caption, Rgb color, double alignX, double alignY, int pointSize)
{
    m_operations.emplace_back(
        TextOp{static_cast<float>(x), static_cast<float>(y), std::move(caption), color, alignX, alignY, pointSize});
}

void Surface::image(double x1, double y1, double x2, double y2, std::shared_ptr<const RasterImage> picture)
{
    m_operations.emplace_back(ImageOp{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                      static_cast<float>(y2), std::move(picture)});
}

void Surface::setDrawWidth(int pixels)
{
    // A zero or negative width becomes 1.
    m_drawWidth = std::max(1, pixels);
}

void Surface::setScale(double scaleTop, double scaleHeight)
{
    m_scaleTop = scaleTop;
    m_scaleHeight = scaleHeight;
    m_operations.emplace_back(ScaleOp{scaleTop, scaleHeight});
}

double Surface::twipsFromTop(double y) const
{
    // Example: with scale top 100 and scale height -100 on a surface 3000 twips high, y = 50 lies
    // (50 - 100) × 3000 / -100 = 1500 twips from the top.
    return (y - m_scaleTop) * m_height / m_scaleHeight;
}

namespace {

template <class Operation>
std::vector<Operation> operationsOfKind(const std::vector<DrawOp>& operations)
{
    std::vector<Operation> result;
    for (const DrawOp& operation : operations)
        if (const auto* found = std::get_if<Operation>(&operation))
            result.push_back(*found);
    return result;
}

}  // namespace

std::vector<LineOp> Surface::lines() const
{
    return operationsOfKind<LineOp>(m_operations);
}

std::vector<CircleOp> Surface::circles() const
{
    return operationsOfKind<CircleOp>(m_operations);
}

std::vector<TextOp> Surface::texts() const
{
    return operationsOfKind<TextOp>(m_operations);
}

}  // namespace kelvara
