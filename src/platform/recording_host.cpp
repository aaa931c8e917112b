/*
 * Answers Host calls from the queues RecordingHost holds, recording each request first.
 */
#include "platform/recording_host.h"

namespace kelvara {

std::string RecordingHost::answer(const FileDialogRequest& request, FileDialogKind kind)
{
    FileDialogRequest shown = request;
    // The recorded kind is that of the called method, whatever the request said.
    shown.kind = kind;
    dialogs.push_back(std::move(shown));
    // The request is recorded even when the queue is empty.
    if (dialogAnswers.empty())
        return {};
    std::string path = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    return path;
}

SaveAnswer RecordingHost::askToSave(const Message& question)
{
    // Recorded before answering, so tests see every question, whether it was answered from the
    // queue or not.
    questions.push_back(question);
    if (saveAnswers.empty())
        return SaveAnswer::Discard;
    const SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::string RecordingHost::openFile(const FileDialogRequest& request)
{
    return answer(request, FileDialogKind::Open);
}

std::string RecordingHost::saveFile(const FileDialogRequest& request)
{
    return answer(request, FileDialogKind::Save);
}

std::string RecordingHost::chooseFolder(const FileDialogRequest& request)
{
    return answer(request, FileDialogKind::Folder);
}

}  // namespace kelvara
