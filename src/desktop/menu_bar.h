#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace kelvara {

struct MenuItem;

// The main window's menu bar built from the form's menus: the exact captions with Alt
// mnemonics, separators for "-", check marks where a menu holds checked items, a top-level
// entry without items (Options) as a plain action, and the standard shortcuts.
class MenuBarBinding : public QObject {
    Q_OBJECT
public:
    MenuBarBinding(QMenuBar& menuBar, const std::vector<MenuItem>& menus);

    // Sets every action's check mark and enabled state from the form's menus; a menu whose items
    // are no longer the ones it shows (File ▸ Recent Files) is built again first.
    void refresh(const std::vector<MenuItem>& menus);

signals:
    // The captions from the menu bar down to the chosen item, e.g. {"File", "Exit"}.
    void chosen(const QStringList& captions);

private:
    struct Entry {
        QStringList captions;
        QAction* action;
    };
    // A menu with the captions leading to it and the captions of the items it was built with.
    struct Submenu {
        QStringList captions;
        QMenu* menu;
        QStringList items;
    };
    void addItems(QMenu& menu, const std::vector<MenuItem>& items, const QStringList& path);
    QAction* addAction(QAction* action, const QStringList& captions);
    void rebuildChangedMenus(const std::vector<MenuItem>& menus);

    std::vector<Entry> m_entries;
    std::vector<Submenu> m_submenus;
};

// The caption with an "&" before its first letter that is not yet in used, preferring the first
// letter of a word; adds the chosen letter to used. A literal "&" is doubled.
[[nodiscard]] QString withMnemonic(const QString& caption, QString& used);

// The caption as written, without its mnemonic marker.
[[nodiscard]] QString withoutMnemonic(const QString& text);

}  // namespace kelvara
