/*
 * Builds a PNG file in memory from a RasterImage. The signature comes first, then an IHDR chunk
 * with the size and format, one IDAT chunk holding the zlib-compressed scanlines, and an empty
 * IEND. scanlines turns each packed Rgb into three bytes, deflated compresses them, and
 * appendChunk frames each piece with its length and CRC.
 */
#include "plots/png_image.h"

#include <array>
#include <cstdint>

#include <zlib.h>

namespace kelvara {
namespace {

void appendBigEndian(std::string& bytes, std::uint32_t value)
{
    // Writes the most significant byte first, as PNG requires: 300 (0x12C) becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A chunk: length, type, data and the CRC of type and data.
void appendChunk(std::string& bytes, const char* type, const std::string& data)
{
    appendBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so the two are joined
    // before hashing; `type` must point to at least four chars.
    const std::string typed = std::string(type, 4) + data;
    bytes += typed;
    appendBigEndian(bytes, static_cast<std::uint32_t>(
                               crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The scanlines, each led by filter type 0 (none).
std::string scanlines(const RasterImage& image)
{
    std::string raw;
    // Each row takes 3 bytes per pixel plus its filter byte, so a 10×2 image reserves 2 × 31 = 62
    // bytes.
    raw.reserve(static_cast<std::size_t>(image.rows) * (3 * static_cast<std::size_t>(image.columns) + 1));
    for (int row = 0; row < image.rows; ++row) {
        raw.push_back(0);
        for (int column = 0; column < image.columns; ++column) {
            // Pixels are stored row by row, so the index is row × columns + column.
            const Rgb pixel = image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.columns)
                                           + static_cast<std::size_t>(column)];
            // Colour type 2 wants red, green, blue in that order, taken from bits 16–23, 8–15 and
            // 0–7.
            raw.push_back(static_cast<char>((pixel >> 16) & 0xFF));
            raw.push_back(static_cast<char>((pixel >> 8) & 0xFF));
            raw.push_back(static_cast<char>(pixel & 0xFF));
        }
    }
    return raw;
}

std::string deflated(const std::string& raw)
{
    // compressBound gives the worst-case packed size, so the buffer is big enough; compress2
    // writes the real length back into `size`, and the resize trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    return packed;
}

}  // namespace

std::string pngBytes(const RasterImage& image)
{
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::string bytes(kSignature.begin(), kSignature.end());
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.columns));
    appendBigEndian(header, static_cast<std::uint32_t>(image.rows));
    // Bit depth 8, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header += std::string{8, 2, 0, 0, 0};
    appendChunk(bytes, "IHDR", header);
    // The whole zlib stream goes into a single IDAT chunk.
    appendChunk(bytes, "IDAT", deflated(scanlines(image)));
    appendChunk(bytes, "IEND", "");
    return bytes;
}

}  // namespace kelvara
