#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace kelvara {

// One event line of a replay script: its words, with double-quoted words taken whole.
struct ReplayLine {
    int number = 0;
    std::vector<std::string> words;
};

// Splits a replay script into event lines; blank lines and "#" comments are skipped.
// An unterminated quote is an error naming the line.
[[nodiscard]] Result<std::vector<ReplayLine>> parseReplayScript(const std::string& text, const std::string& fileName);

}  // namespace kelvara
