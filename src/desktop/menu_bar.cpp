/*
 * Builds Qt menus from the form's MenuItem tree and keeps them in step with it. Each action is
 * recorded with the caption path that leads to it, and only leaf actions emit chosen with that
 * path. Each built submenu is recorded with the captions of the items it was built from. refresh
 * first rebuilds any submenu whose item captions now differ, then copies the enabled and checked
 * states onto the actions, found by path. Mnemonic letters are chosen per menu level, with a fresh
 * set of used letters for each submenu.
 */
#include "desktop/menu_bar.h"

#include <QMenuBar>
#include <algorithm>
#include <functional>

#include "app/menus.h"

namespace kelvara {
namespace {

const QString kSeparator = QStringLiteral("-");

// Matched by caption alone; any other caption gets an empty sequence, so that item has no
// shortcut.
QKeySequence standardShortcut(const QString& caption)
{
    if (caption == QLatin1String("Load CL Data File"))
        return QKeySequence(Qt::CTRL | Qt::Key_O);
    if (caption == QLatin1String("Exit"))
        return QKeySequence(Qt::CTRL | Qt::Key_Q);
    if (caption == QLatin1String("Undo"))
        return QKeySequence(Qt::CTRL | Qt::Key_Z);
    if (caption == QLatin1String("Redo"))
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    return {};
}

// Visits every item but the separators, depth first, with the captions leading to it.
void visitItems(const std::vector<MenuItem>& items, const QStringList& path,
                const std::function<void(const MenuItem&, const QStringList&)>& visit)
{
    for (const MenuItem& item : items) {
        const QString caption = QString::fromStdString(item.caption);
        if (caption == kSeparator)
            continue;
        const QStringList captions = path + QStringList{caption};
        visit(item, captions);
        visitItems(item.items, captions, visit);
    }
}

QStringList captionsOf(const std::vector<MenuItem>& items)
{
    QStringList captions;
    for (const MenuItem& item : items)
        captions.append(QString::fromStdString(item.caption));
    return captions;
}

// Whether captions lead to an item inside the menu that path leads to.
bool isBelow(const QStringList& captions, const QStringList& path)
{
    return captions.size() > path.size() && captions.mid(0, path.size()) == path;
}

// Two passes: first a letter or digit that starts a word, then any free letter or digit. Letters
// are compared in lower case. Example: "Save As" with used "s": 'S' is taken, and 'A' at index 5
// starts a word and is free, giving 5. Returns -1 when no letter or digit is free.
int mnemonicPosition(const QString& caption, const QString& used)
{
    auto free = [&](int index) {
        return caption.at(index).isLetterOrNumber() && !used.contains(caption.at(index).toLower());
    };
    for (int index = 0; index < caption.size(); ++index)
        if ((index == 0 || caption.at(index - 1).isSpace()) && free(index))
            return index;
    for (int index = 0; index < caption.size(); ++index)
        if (free(index))
            return index;
    return -1;
}

}  // namespace

QString withMnemonic(const QString& caption, QString& used)
{
    QString text = caption;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int position = mnemonicPosition(caption, used);
    if (position < 0)
        return text;
    used += caption.at(position).toLower();
    // Doubled ampersands before the position shift it.
    const int shifted = position + static_cast<int>(caption.left(position).count(QLatin1Char('&')));
    return text.insert(shifted, QLatin1Char('&'));
}

// Each '&' that has a character after it is dropped and that character kept, so "&&" becomes "&";
// a trailing '&' stays.
QString withoutMnemonic(const QString& text)
{
    QString caption;
    for (int index = 0; index < text.size(); ++index) {
        if (text.at(index) == QLatin1Char('&') && index + 1 < text.size())
            ++index;
        caption += text.at(index);
    }
    return caption;
}

// The top-level entries share one used set. The binding is a child of the menu bar, and the
// closing refresh sets the first enabled and checked states.
MenuBarBinding::MenuBarBinding(QMenuBar& menuBar, const std::vector<MenuItem>& menus) : QObject(&menuBar)
{
    QString used;
    for (const MenuItem& menu : menus) {
        const QString caption = QString::fromStdString(menu.caption);
        const QString text = withMnemonic(caption, used);
        if (menu.items.empty()) {
            addAction(menuBar.addAction(text), {caption});
            continue;
        }
        QMenu* submenu = menuBar.addMenu(text);
        addAction(submenu->menuAction(), {caption});
        addItems(*submenu, menu.items, {caption});
    }
    refresh(menus);
}

void MenuBarBinding::addItems(QMenu& menu, const std::vector<MenuItem>& items, const QStringList& path)
{
    // The parent menu is recorded before its items, so nested submenus follow it in m_submenus.
    m_submenus.push_back({path, &menu, captionsOf(items)});
    // If any item of this menu is checked, every leaf in it becomes checkable; otherwise only
    // items marked checkable do.
    const bool checkable = std::any_of(items.begin(), items.end(), [](const MenuItem& item) { return item.checked; });
    QString used;
    for (const MenuItem& item : items) {
        const QString caption = QString::fromStdString(item.caption);
        if (caption == kSeparator) {
            menu.addSeparator();
            continue;
        }
        const QStringList captions = path + QStringList{caption};
        const QString text = withMnemonic(caption, used);
        if (!item.items.empty()) {
            QMenu* submenu = menu.addMenu(text);
            addAction(submenu->menuAction(), captions);
            addItems(*submenu, item.items, captions);
            continue;
        }
        QAction* action = addAction(menu.addAction(text), captions);
        action->setCheckable(checkable || item.checkable);
        action->setShortcut(standardShortcut(caption));
    }
}

QAction* MenuBarBinding::addAction(QAction* action, const QStringList& captions)
{
    // The object name is the joined path, e.g. "File/Exit".
    action->setObjectName(captions.join(QLatin1Char('/')));
    // Actions that open a submenu are recorded for their enabled state but emit nothing.
    const bool leaf = action->menu() == nullptr;
    if (leaf)
        connect(action, &QAction::triggered, this, [this, captions] { emit chosen(captions); });
    m_entries.push_back({captions, action});
    return action;
}

// A menu is rebuilt only when the captions of its items differ from those it was built with, e.g.
// Recent Files gaining a file; enabled or checked changes alone do not rebuild it. The entries and
// nested menus below it are removed first, and its own Submenu record too, because addItems
// records them all again.
void MenuBarBinding::rebuildChangedMenus(const std::vector<MenuItem>& menus)
{
    visitItems(menus, {}, [&](const MenuItem& item, const QStringList& captions) {
        const auto built = std::find_if(m_submenus.begin(), m_submenus.end(),
                                        [&](const Submenu& submenu) { return submenu.captions == captions; });
        if (built == m_submenus.end() || built->items == captionsOf(item.items))
            return;
        QMenu* menu = built->menu;
        std::erase_if(m_entries, [&](const Entry& entry) { return isBelow(entry.captions, captions); });
        for (const Submenu& nested : m_submenus)
            if (isBelow(nested.captions, captions))
                delete nested.menu;
        std::erase_if(m_submenus, [&](const Submenu& submenu) {
            return submenu.captions == captions || isBelow(submenu.captions, captions);
        });
        menu->clear();
        addItems(*menu, item.items, captions);
    });
}

void MenuBarBinding::refresh(const std::vector<MenuItem>& menus)
{
    rebuildChangedMenus(menus);
    // Items that have no entry are skipped, and check marks are set only on checkable actions.
    visitItems(menus, {}, [&](const MenuItem& item, const QStringList& captions) {
        const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry& candidate) { return candidate.captions == captions; });
        if (entry == m_entries.end())
            return;
        entry->action->setEnabled(item.enabled);
        if (entry->action->isCheckable())
            entry->action->setChecked(item.checked);
    });
}

}  // namespace kelvara
