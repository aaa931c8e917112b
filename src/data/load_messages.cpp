#include "data/load_messages.h"

namespace kelvara {

Message loadErrorMessage(const std::string& path, const std::string& title)
{
    return Message{"Error occurred while trying to load file: " + path + " , please retry or check the file.", title,
        MessageIcon::Exclamation};
}

Message saveErrorMessage(const std::string& path)
{
    return Message{"Error occurred while trying to save file: " + path + " , please retry or check the file.",
                   kProgramTitle, MessageIcon::Exclamation};
}

}  // namespace kelvara
