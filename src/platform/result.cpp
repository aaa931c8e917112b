/*
 * Formats a load error as one line, giving the line number only when it is positive.
 */
#include "platform/result.h"

#include "platform/utf8_text.h"

namespace kelvara {

std::string LoadError::describe() const
{
    if (line > 0)
        return displayText(file) + ":" + std::to_string(line) + ": " + displayText(reason);
    return displayText(file) + ": " + displayText(reason);
}

}  // namespace kelvara
