#pragma once

namespace kelvara {

// The two display switches of the Options dialog, as the check boxes give them (0 or 1).
struct DisplaySwitches {
    // 1: grey guide lines at the node levels of the elevation and profile plots.
    int ShowHorizLines = 1;
    // 1: the frequency curves of the elevation curve and of the hypsometry.
    int ShowFreqDist = 0;
    // 1: the measured sample in red behind the synthetic bars of the histogram.
    int ShowMeasuredBars = 0;
};

}  // namespace kelvara
