#include "desktop/twips_mapping.h"

#include <algorithm>
#include <cmath>

namespace kelvara {
namespace {

// Height of the design font's em in twips.
constexpr double kFontTwips = 150;
constexpr int kMinimumFontPixels = 7;
// Title and menu bar of the design window: part of its height, not of the drawing area.
constexpr double kNonClientTwips = 500;

}  // namespace

TwipsMapping::TwipsMapping(QSize pixels, double designWidth, double designHeight)
{
    m_scale = std::min(pixels.width() / designWidth, pixels.height() / designHeight);
    if (!(m_scale > 0))
        m_scale = 1.0 / 15.0;
    m_origin = QPointF(std::max(0.0, (pixels.width() - designWidth * m_scale) / 2), 0);
}

QRect TwipsMapping::toPixels(const Geometry& twips) const
{
    const int left = static_cast<int>(std::lround(m_origin.x() + twips.left * m_scale));
    const int top = static_cast<int>(std::lround(m_origin.y() + twips.top * m_scale));
    const int right = static_cast<int>(std::lround(m_origin.x() + (twips.left + twips.width) * m_scale));
    const int bottom = static_cast<int>(std::lround(m_origin.y() + (twips.top + twips.height) * m_scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPointF TwipsMapping::toTwips(QPointF pixels) const
{
    return (pixels - m_origin) / m_scale;
}

int TwipsMapping::fontPixelSize() const
{
    return std::max(kMinimumFontPixels, static_cast<int>(std::lround(kFontTwips * m_scale)));
}

double canvasDesignHeight(double windowHeightTwips)
{
    return windowHeightTwips - kNonClientTwips;
}

}  // namespace kelvara
