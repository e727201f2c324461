#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>

class UserActionsTable;

// What the buttons of the installed-actions pane do with the selected rows: remove them after the
// user confirms, show them in the file manager, open an editable copy of one, and check all
// installed actions for updates. Main thread only.
class UserActionsController : public QObject
{
    Q_OBJECT
public:
    // Opens the Develop Action dialog on a new copy of the entry; the settings window fills it, since
    // that dialog lives above the action library.
    using EditCopyHandler = std::function<void(const ActionFilePtr& entry)>;
    // More entries than this are not listed by name in the confirmation.
    static constexpr qsizetype kMaxListedEntries = 10;

    explicit UserActionsController(UserActionsTable* table,
                                   QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QObject* parent = nullptr);

    void setEditCopyHandler(EditCopyHandler handler) { m_editCopy = std::move(handler); }

    // Removes the selected entries from disk once the user confirms, then reloads the table and
    // rebuilds the grid; grid items that used them stay.
    void deleteUserActions();
    // Asks whether to delete the entries; `confirmed` runs only when the user chose "Delete".
    static void showDeleteConfirmation(const ActionFileList& entries, std::function<void()> confirmed);
    void revealInFinder();
    void editAction();
    void checkForUpdates();

private:
    QPointer<UserActionsTable> m_table;
    QDBusConnection m_bus;
    EditCopyHandler m_editCopy;
};
