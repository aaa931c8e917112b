#pragma once

#include <QString>

#include "platform/host.h"

class QWidget;

namespace kelvara {

// The desktop behind the Host interface: Qt message boxes, file dialogs, the beep and the browser.
// A program text for the screen: its carriage-return paragraph marks become line breaks.
[[nodiscard]] QString displayText(const std::string& text);

class QtHost : public Host {
public:
    explicit QtHost(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const Message& message) override;
    SaveAnswer askToSave(const Message& question) override;
    std::string openFile(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const FileDialogRequest& request) override;
    void beep() override;
    void openUrl(const std::string& url) override;
    [[nodiscard]] double twipsPerPixel() const override;

private:
    [[nodiscard]] QWidget* owner() const;
    [[nodiscard]] std::string runFileDialog(const FileDialogRequest& request, const QString& title);

    QWidget* m_parent;
};

}  // namespace kelvara
