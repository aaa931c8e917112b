/*
 * Converts a hypsometry's rows to picture twips: elevation maps linearly to x, while frequency and
 * running sum map to y measured down from the top edge.
 */
#include "elevation/hypsometry.h"

#include <cmath>

namespace kelvara {

bool placeHypsometry(Hypsometry& hypsometry, double axisMaximum, double width, double height)
{
    const int rows = hypsometry.HypsoN;
    if (rows == 0)
        return std::isfinite(axisMaximum) && axisMaximum > 0;
    // The last running sum is the total, so the final row's HypsoCumY lands at 0, the top edge.
    const double total = hypsometry.HypsoCum[static_cast<std::size_t>(rows)];
    const bool scaled = std::isfinite(axisMaximum) && axisMaximum > 0 && hypsometry.HypsoFreqMax > 0
        && std::isfinite(hypsometry.HypsoFreqMax) && total > 0 && std::isfinite(total);
    if (!scaled)
        return false;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(rows); ++i) {
        hypsometry.HypsoX[i] = hypsometry.HypsoElev[i] / axisMaximum * width;
        // The largest frequency lands at 10 % of the height below the top; for a height of 3000
        // that is y 300.
        hypsometry.HypsoY[i] = height - hypsometry.HypsoFreq[i] / hypsometry.HypsoFreqMax * height * 0.9;
        hypsometry.HypsoCumY[i] = height - hypsometry.HypsoCum[i] / total * height;
    }
    return true;
}

}  // namespace kelvara
