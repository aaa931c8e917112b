#include "data/load_messages.h"

namespace kelvara {

Message loadErrorMessage(const std::string& path, const std::string& title)
{
    return Message{"Error occurred while trying to load file: " + path + " , please retry or check the file.", title,
        MessageIcon::Exclamation};
}

}  // namespace kelvara
