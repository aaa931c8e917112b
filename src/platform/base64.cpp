/*
 * Encodes three bytes at a time as four 6-bit digits, filling a short last group with zero bytes
 * and ending it with '='.
 */
#include "platform/base64.h"

#include <algorithm>

namespace kelvara {

std::string base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // Only count + 1 digits are written: the single byte 'M' gives two digits and two '=',
        // "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            text.push_back(k <= count ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return text;
}

}  // namespace kelvara
