#pragma once

#include <string>
#include <string_view>

namespace kelvara {

// Bytes as base64 text (RFC 4648, with padding), as data URIs carry them.
[[nodiscard]] std::string base64(std::string_view bytes);

}  // namespace kelvara
