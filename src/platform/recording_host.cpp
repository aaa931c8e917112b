#include "platform/recording_host.h"

namespace kelvara {

void RecordingHost::showMessage(const std::string& text, const std::string& title, MessageIcon icon)
{
    messages.push_back(Message{text, title, icon});
}

std::string RecordingHost::openFile(const FileDialogRequest& request)
{
    dialogs.push_back(request);
    if (dialogAnswers.empty())
        return {};
    std::string answer = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    return answer;
}

}  // namespace kelvara
