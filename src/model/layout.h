#pragma once

namespace kelvara {

// Position and size of a control on the main window, in twips of the design layout.
struct Geometry {
    double left;
    double top;
    double width;
    double height;
};

// The pictures of the main window at their design positions.
namespace layout {
inline constexpr Geometry pictElev{720, 600, 2892, 2172};
inline constexpr Geometry pictElevHoriBar{600, 2760, 3012, 132};
inline constexpr Geometry pictProf{4320, 600, 2892, 2172};
inline constexpr Geometry pictProfVert{4200, 600, 132, 2172};
inline constexpr Geometry pictDist{4320, 3720, 2892, 2172};
inline constexpr Geometry pictVertBar{4200, 3720, 132, 2172};
inline constexpr Geometry pictRethati{7680, 840, 2892, 4801};

// Window heights in twips: without and with the lower band of the random-selection controls.
inline constexpr double kWindowHeight = 6940;
inline constexpr double kWindowHeightWithBand = 8270;
}  // namespace layout

}  // namespace kelvara
