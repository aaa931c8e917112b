/*
 * Builds the messages shown after a failed load or save: fixed phrases around the path, passed
 * through displayText, with an exclamation icon; withReason appends the reader's explanation.
 */
#include "data/load_messages.h"

#include "platform/utf8_text.h"

namespace kelvara {

Message loadErrorMessage(const std::string& path, const std::string& title)
{
    return Message{"Error occurred while trying to load file: " + displayText(path)
            + " , please retry or check the file.",
        title, MessageIcon::Exclamation};
}

Message saveErrorMessage(const std::string& path)
{
    // A failed save always carries the program's own title, while a load names its title.
    return Message{"Error occurred while trying to save file: " + displayText(path)
            + " , please retry or check the file.",
        kProgramTitle, MessageIcon::Exclamation};
}

Message withReason(Message message, const LoadError& reason)
{
    // Paragraphs of the program's messages are parted by two carriage returns.
    message.text += "\r\r";
    message.text += reason.describe();
    return message;
}

}  // namespace kelvara
