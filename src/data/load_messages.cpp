#include "data/load_messages.h"

namespace kelvara {
namespace {

// The length of the sequence a lead byte starts; 0 for a byte that starts none.
std::size_t announcedLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when its bytes form none.
std::size_t sequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    const std::size_t length = announcedLength(lead);
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t offset = 1; offset < length; ++offset)
        if ((byte(offset) & 0xC0) != 0x80)
            return 0;
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    const unsigned char second = length > 1 ? byte(1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// A reason may quote a field of a file written in another encoding; a message is shown text, so
// every byte outside a well-formed UTF-8 sequence becomes the replacement character.
std::string shownText(const std::string& text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++at;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}

}  // namespace

Message loadErrorMessage(const std::string& path, const std::string& title)
{
    return Message{"Error occurred while trying to load file: " + path + " , please retry or check the file.", title,
        MessageIcon::Exclamation};
}

Message withReason(Message message, const LoadError& reason)
{
    // Paragraphs of the program's messages are parted by two carriage returns.
    message.text += "\r\r" + shownText(reason.describe());
    return message;
}

Message saveErrorMessage(const std::string& path)
{
    return Message{"Error occurred while trying to save file: " + path + " , please retry or check the file.",
                   kProgramTitle, MessageIcon::Exclamation};
}

}  // namespace kelvara
