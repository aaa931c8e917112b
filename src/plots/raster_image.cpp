/*
 * Fingerprints a raster image with zlib's CRC-32, feeding each pixel as four bytes lowest first,
 * so the result does not depend on the machine's byte order.
 */
#include "plots/raster_image.h"

#include <zlib.h>

namespace kelvara {

std::uint32_t imageChecksum(const RasterImage& image)
{
    uLong crc = crc32(0, nullptr, 0);
    for (const Rgb pixel : image.pixels) {
        const Bytef bytes[4] = {static_cast<Bytef>(pixel & 0xFF), static_cast<Bytef>((pixel >> 8) & 0xFF),
                                static_cast<Bytef>((pixel >> 16) & 0xFF), static_cast<Bytef>(pixel >> 24)};
        crc = crc32(crc, bytes, 4);
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace kelvara
