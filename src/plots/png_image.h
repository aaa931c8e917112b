#pragma once

#include <string>

#include "plots/raster_image.h"

namespace kelvara {

// The image as a PNG file's bytes (8-bit RGB, no interlace), for pictures that carry it inline.
[[nodiscard]] std::string pngBytes(const RasterImage& image);

}  // namespace kelvara
