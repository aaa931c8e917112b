#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace kelvara {

// A Host without a desktop: it records every message, dialog, beep and URL, and answers every
// file dialog (open, save or folder) from one queue of prepared paths (an empty queue answers
// "cancelled"). Each request is recorded with its kind. Questions about unsaved changes take
// their answers from a queue of their own (an empty queue answers Discard).
class RecordingHost : public Host {
public:
    void showMessage(const Message& message) override { messages.push_back(message); }
    SaveAnswer askToSave(const Message& question) override;
    std::string openFile(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const FileDialogRequest& request) override;
    void beep() override { ++beeps; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    [[nodiscard]] double twipsPerPixel() const override { return 15.0; }

    // Queues the answer of the next file dialog; "" stands for Cancel.
    void queueDialogAnswer(std::string path) { dialogAnswers.push_back(std::move(path)); }
    void queueSaveAnswer(SaveAnswer answer) { saveAnswers.push_back(answer); }

    std::vector<Message> messages;
    std::vector<FileDialogRequest> dialogs;
    std::deque<std::string> dialogAnswers;
    std::vector<Message> questions;
    std::deque<SaveAnswer> saveAnswers;
    std::vector<std::string> openedUrls;
    int beeps = 0;

private:
    std::string answer(const FileDialogRequest& request, FileDialogKind kind);
};

}  // namespace kelvara
