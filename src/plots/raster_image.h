#pragma once

#include <cstdint>
#include <vector>

#include "plots/palette.h"

namespace kelvara {

// A picture of columns × rows pixels, row by row from the top, that a display list shows
// stretched over a rectangle (a shaded map: one image, not one box per cell).
struct RasterImage {
    int columns = 0;
    int rows = 0;
    std::vector<Rgb> pixels;
};

// The CRC-32 of the pixels (0xRRGGBB words, little-endian): a short fingerprint of an image for dumps.
[[nodiscard]] std::uint32_t imageChecksum(const RasterImage& image);

}  // namespace kelvara
