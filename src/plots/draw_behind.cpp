/*
 * Lets new drawing go underneath what a surface already holds. drawBehind copies the surface's
 * display list and clears it, runs the callback, then replays each saved operation through Replay
 * with std::visit. Replay dispatches on the DrawOp alternatives and restores each operation's pen
 * width or scale before drawing.
 */
#include "plots/draw_behind.h"

#include <vector>

namespace kelvara {
namespace {

// Adds the operations of a display list to a surface, pen widths and scales included.
class Replay {
public:
    explicit Replay(Surface& target) : m_target(target) {}

    void operator()(const LineOp& line)
    {
        m_target.setDrawWidth(line.width);
        m_target.line(line.x1, line.y1, line.x2, line.y2, line.color, line.kind);
    }
    void operator()(const CircleOp& circle)
    {
        m_target.setDrawWidth(circle.width);
        m_target.circle(circle.x, circle.y, circle.radius, circle.color);
    }
    void operator()(const TextOp& text)
    {
        m_target.text(text.x, text.y, text.text, text.color, text.alignX, text.alignY, text.pointSize);
    }
    void operator()(const ImageOp& image) { m_target.image(image.x1, image.y1, image.x2, image.y2, image.image); }
    void operator()(const ScaleOp& scale)
    {
        // The scale is set only when it differs from the surface's current one.
        if (scale.scaleTop != m_target.scaleTop() || scale.scaleHeight != m_target.scaleHeight())
            m_target.setScale(scale.scaleTop, scale.scaleHeight);
    }

private:
    Surface& m_target;
};

}  // namespace

void drawBehind(Surface& surface, const std::function<void(Surface&)>& draw)
{
    // A copy by value, taken before cls empties the list it came from.
    const std::vector<DrawOp> above = surface.operations();
    const int drawWidth = surface.drawWidth();
    surface.cls();
    draw(surface);
    Replay replay(surface);
    for (const DrawOp& operation : above)
        std::visit(replay, operation);
    // Replay leaves the pen at the last replayed operation's width, so the earlier width is put
    // back.
    surface.setDrawWidth(drawWidth);
}

}  // namespace kelvara
