#include "platform/recording_host.h"

namespace kelvara {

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
