#pragma once

#include <string>

namespace kelvara {

// A JSON document on one line. Texts are made UTF-8 where they arise (file fields, captions of
// paths); a byte that still is not is written as U+FFFD instead of ending the program.
template <class Json>
[[nodiscard]] std::string jsonLine(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kelvara
