#pragma once

#include <cstdint>

namespace kelvara {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr Rgb rgb(int red, int green, int blue)
{
    return (static_cast<Rgb>(red) << 16) | (static_cast<Rgb>(green) << 8) | static_cast<Rgb>(blue);
}

// The standard 16-colour palette by index 0..15; an index outside it gives black.
Rgb qbColor(int index);

// Colours the plots draw with.
namespace colors {
inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kWhite = rgb(255, 255, 255);
// Background of the narrow scale strips beside the plots.
inline constexpr Rgb kLightYellow = rgb(255, 255, 192);
inline constexpr int kGuide = 7;        // guide lines and edge bands, light grey
inline constexpr int kSynthetic = 9;    // the user's curves and the synthetic sample, light blue
inline constexpr int kHypsometry = 10;  // the elevation file, light green
inline constexpr int kAreaHypsometry = 2;  // a weighted catchment's plain area hypsometry, dark green
inline constexpr int kMeasured = 12;    // the measured sample, light red
inline constexpr int kSimulated = 13;   // the simulated track-count sample, light magenta
}  // namespace colors

}  // namespace kelvara
