#include "platform/result.h"

namespace kelvara {

std::string LoadError::describe() const
{
    if (line > 0)
        return file + ":" + std::to_string(line) + ": " + reason;
    return file + ": " + reason;
}

}  // namespace kelvara
