#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/menus/GridActionMenuEntry.h"
#include "platform/core/SharedInstance.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

// The context menu of a grid icon: built afresh from the icon's state at every right click (see
// GridActionMenuBuilder), popped up at the pointer, and carrying out the chosen entry. An entry
// whose command this build cannot carry out shows disabled. Main thread only.
class GridActionMenu : public QObject, public SharedInstance<GridActionMenu>
{
    Q_OBJECT

public:
    static inline const QString kShortcutNameKey = QStringLiteral("shortcut_name");

    static GridActionMenu& sharedGridActionMenu() { return shared(); }
    ~GridActionMenu() override;

    // Builds the menu for the icon's grid action and pops it up at that point of the screen; the
    // "Add to Grid" tile has none.
    void popUp(const std::shared_ptr<GridAction>& action, const QPoint& globalPosition);
    // The menu of the last popUp(), until the next one replaces it.
    QMenu* actionMenu() const { return m_actionMenu; }

    static bool canPerform(GridActionMenuCommand command);
    void perform(GridActionMenuCommand command);

signals:
    // The menu closed: the icon it was opened for loses its highlight.
    void menuClosed();

private:
    friend class SharedInstance<GridActionMenu>;
    GridActionMenu() = default;

    void removeIcon() const;
    void showInFileManager() const;
    void viewInShortcuts() const;

    QPointer<QMenu> m_actionMenu;
    GridActionPtr m_gridAction;
};
