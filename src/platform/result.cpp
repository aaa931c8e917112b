#include "platform/result.h"

#include "platform/utf8_text.h"

namespace kelvara {

std::string LoadError::describe() const
{
    if (line > 0)
        return displayText(file) + ":" + std::to_string(line) + ": " + reason;
    return displayText(file) + ": " + reason;
}

}  // namespace kelvara
