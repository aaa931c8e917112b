// Drag editing on the elevation and profile plots.
//
// A press of the left button picks the node of the band under the pointer, as a click does.
// While the button stays down, the picked node follows the pointer sideways: each move applies
// the press again at the pointer's x and the press's own y, so the band, and with it the node,
// stays the one first picked however the hand wavers up or down, and the curve follows live
// through the whole recalculation chain. A press without a move is an ordinary click, and the
// state after a drag is the one a click at its last point would have left, but for the
// profile's age and elevation read-out, which shows only while the button is down.
#include <algorithm>

#include "app/main_form.h"

namespace kelvara {

void MainForm::notePress(const std::string& target, double x, double y, int button)
{
    m_press.reset();
    if (button == 1 && (target == "pictElev" || target == "pictProf"))
        m_press = Press{target, x, y};
}

bool MainForm::mouseMove(const std::string& target, double x, double /*y*/)
{
    if (!m_press || m_press->target != target)
        return false;
    // The pointer may leave the picture while the button is held; the node stops at its edge.
    const double onPicture = std::clamp(x, 0.0, surface(target)->width());
    if (onPicture == m_press->x)
        return true;
    const Press press = *m_press;
    handlePress(target, onPicture, press.y, 1);
    m_press->moved = true;
    return true;
}

void MainForm::mouseUp()
{
    if (m_press && m_press->moved)
        formClick();
    m_press.reset();
    endEdit();
}

}  // namespace kelvara
