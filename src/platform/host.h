#pragma once

#include <string>
#include <utility>

namespace kelvara {

enum class MessageIcon { None, Exclamation };

// A message box as a value: readers and forms return these, the Host shows them.
struct Message {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Exclamation;

    bool operator==(const Message&) const = default;
};

enum class FileDialogKind { Open, Save, Folder };

// The answers to a question about unsaved changes.
enum class SaveAnswer { Save, Discard, Cancel };

// What a file dialog is asked to show: the program's filter list (description|pattern pairs
// joined by "|"), the 1-based preselected filter and the start folder. A save dialog may
// propose a file name; a folder dialog has no filter.
struct FileDialogRequest {
    FileDialogRequest() = default;
    FileDialogRequest(std::string filter, int filterIndex, std::string startFolder,
                      FileDialogKind kind = FileDialogKind::Open, std::string suggestedName = {})
        : filter(std::move(filter)), filterIndex(filterIndex), startFolder(std::move(startFolder)), kind(kind),
          suggestedName(std::move(suggestedName))
    {
    }

    std::string filter;
    int filterIndex = 1;
    std::string startFolder;
    FileDialogKind kind = FileDialogKind::Open;
    std::string suggestedName;
};

// Everything the program asks of the desktop. The Qt layer implements it for the window;
// RecordingHost implements it for tests and the replay driver.
class Host {
public:
    virtual ~Host() = default;

    // A modal message box with an OK button. Paragraph breaks in text are carriage returns.
    virtual void showMessage(const Message& message) = 0;
    // A question with the buttons Save, Discard and Cancel; closing it is Cancel.
    virtual SaveAnswer askToSave(const Message& question) = 0;
    // The chosen path, or "" when the dialog was cancelled.
    virtual std::string openFile(const FileDialogRequest& request) = 0;
    // The path to write to (the dialog asks before replacing a file), or "" when cancelled.
    virtual std::string saveFile(const FileDialogRequest& request) = 0;
    // An existing folder, or "" when cancelled.
    virtual std::string chooseFolder(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;
    virtual void openUrl(const std::string& url) = 0;
    // Twips per device pixel, vertically; 15 on a 96-dpi screen.
    [[nodiscard]] virtual double twipsPerPixel() const = 0;
};

}  // namespace kelvara
