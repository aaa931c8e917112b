/*
 * Serves the Host interface with Qt: modal message boxes, a save question, file and folder
 * dialogs, the system beep, opening a URL with the desktop's handler and the screen's twip size.
 * Every box and dialog is parented by owner(), the active window or else the widget given at
 * construction, and runs modally through exec(). The three file requests share runFileDialog; each
 * forces its own kind onto a copy of the request.
 */
#include "desktop/qt_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "platform/file_filters.h"

namespace kelvara {

// The program's texts keep carriage returns as paragraph marks; on screen they are line breaks.
QString displayText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    // A text with "\r\n" therefore shows a blank line between its paragraphs.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// A box or dialog belongs to the window the user is working in (the Options dialog, say),
// so closing it returns there.
QWidget* QtHost::owner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // With no active window, the box falls back to the parent given to the constructor, which may
    // be null.
    return m_parent;
}

void QtHost::showMessage(const Message& message)
{
    // Only an Exclamation message gets the warning icon; any other icon value shows none.
    QMessageBox box(message.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(message.title), displayText(message.text), QMessageBox::Ok, owner());
    box.exec();
}

SaveAnswer QtHost::askToSave(const Message& question)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(question.title), displayText(question.text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner());
    // Pressing Enter answers Save.
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // The Cancel button, or any other result such as closing the box, counts as Cancel.
    default:
        return SaveAnswer::Cancel;
    }
}

std::string QtHost::runFileDialog(const FileDialogRequest& request, const QString& title)
{
    QFileDialog dialog(owner(), title, QString::fromStdString(request.startFolder));
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!request.suggestedName.empty())
        dialog.selectFile(QString::fromStdString(request.suggestedName));
    // Folder dialogs get no name filters.
    if (request.kind != FileDialogKind::Folder) {
        QStringList nameFilters;
        for (const FileFilter& filter : parseFileFilters(request.filter))
            nameFilters << QString::fromStdString(nameFilter(filter));
        dialog.setNameFilters(nameFilters);
        // filterIndex counts from 1: with three filters, index 2 selects the second; 0 or an index
        // past the end leaves Qt's own choice.
        if (request.filterIndex >= 1 && request.filterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters.at(request.filterIndex - 1));
    }
    // An empty string tells the caller the dialog was cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

std::string QtHost::openFile(const FileDialogRequest& request)
{
    FileDialogRequest open = request;
    open.kind = FileDialogKind::Open;
    return runFileDialog(open, QStringLiteral("Open"));
}

std::string QtHost::saveFile(const FileDialogRequest& request)
{
    FileDialogRequest save = request;
    save.kind = FileDialogKind::Save;
    return runFileDialog(save, QStringLiteral("Save"));
}

std::string QtHost::chooseFolder(const FileDialogRequest& request)
{
    FileDialogRequest folder = request;
    folder.kind = FileDialogKind::Folder;
    return runFileDialog(folder, QStringLiteral("Choose Folder"));
}

void QtHost::beep()
{
    QApplication::beep();
}

void QtHost::openUrl(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

double QtHost::twipsPerPixel() const
{
    // Without a parent the primary screen decides; without any screen 96 dpi is assumed, giving 15
    // twips per pixel, while 144 dpi would give 10.
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    const double dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96.0;
    return 1440.0 / dotsPerInch;
}

}  // namespace kelvara
