#pragma once

#include "engine/dispatch/DragPasteboard.h"
#include "engine/dispatch/RenameWindow.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/Task.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class CommandLineReplyTarget;

// Turns a drop or a click on a grid item into what that item does: installing or adding what was
// dropped on the Add to Grid item, adding to the Drop Bar, sharing, running a built-in action, or
// starting a script task (after asking for the new names, for the two rename actions). Which items
// take which drags is DragAcceptance. Each grid's events view has a handler of its own; the
// command-line bridge and the intents use one too. Main thread only.
class EventsHandler : public QObject
{
    Q_OBJECT
public:
    static inline const QString kDraggedEvent = QStringLiteral("dragged");
    static inline const QString kClickedEvent = QStringLiteral("clicked");

    explicit EventsHandler(QObject* parent = nullptr);
    ~EventsHandler() override;

    // External drops are always copies; the events view sets this before a drop.
    bool copyActivated() const { return m_copyActivated; }
    void setCopyActivated(bool copyActivated) { m_copyActivated = copyActivated; }
    // "Option", "Command", "Shift" or "Control" for the next run, set by the events view before a drop;
    // a task's creation clears it.
    const std::optional<QString>& keyModifier() const { return m_keyModifier; }
    void setKeyModifier(const std::optional<QString>& keyModifier) { m_keyModifier = keyModifier; }
    // The last drop's (or intent run's) item, pasteboard and types, kept for files that arrive later.
    const GridActionPtr& gridAction() const { return m_gridAction; }
    const DragPasteboard& pasteBoard() const { return m_pasteBoard; }
    const QStringList& pasteboardTypes() const { return m_pasteboardTypes; }
    // The rename dialog's state: names typed so far, the task waiting for them.
    const QStringList& renamedFilenames() const { return m_renamedFilenames; }
    const TaskPtr& pendingTask() const { return m_pendingTask; }

    // A drop, a key's run on the clipboard or a Services request, on the data as the view copied it.
    void performActionDrag(const GridActionPtr& action, const DragPasteboard& pasteboard, bool fromWithinQuillbin);
    // The files a drop only promised have arrived.
    void pasteboardFilesArrivedWithFilePaths(const QStringList& paths);
    void runGridAction(const GridActionPtr& action, const QStringList& filePaths, bool isFromIntent);
    // A sharing action shares the text and a built-in action (which takes none) runs nothing; any
    // other action runs as a script with the text.
    void runGridAction(const GridActionPtr& action, const QString& text, bool isFromIntent);
    // New grid items for the folders and desktop entries among the files; the installer gets the
    // action bundles and scripts.
    void addItemsToGrid(const QList<QUrl>& urls);
    void performActionClick(const GridActionPtr& action);
    // For a click on an item that cannot run: closes the grid and every configuration window, then
    // opens the item's own.
    void openActionConfigForGridAction(const GridActionPtr& action);
    // Refreshes the item's badge for a folder, application or file that has gone.
    static void prepareForReferencedPathAccess(const GridActionPtr& action);
    // No items (nothing) for a click; the command-line bridge passes its request as the origin.
    void createTaskForAction(const GridActionPtr& action,
                             const std::optional<QStringList>& items,
                             const QString& eventType,
                             bool viaCmdLine,
                             std::shared_ptr<CommandLineReplyTarget> origin = nullptr);

    // The rename dialog: asks for the next item's name, or runs the task once all are named.
    void getRenamedFilenames();
    void renameButtonClicked();
    void cancelButtonClicked();

    // Usage events are written to the debug log only.
    static void recordUsageEvent(const QString& event, const QString& actionName);

private:
    // A name the rename actions can give: not empty, no "/" or NUL, not "." or "..".
    static bool isAcceptableFilename(const QString& name);
    QString dispatchFilesOrText();
    void runText(const GridActionPtr& action, const QString& text);
    static void playDropSound();

    bool m_copyActivated = false;
    std::optional<QString> m_keyModifier;
    GridActionPtr m_gridAction;
    QStringList m_pasteboardTypes;
    QStringList m_renamedFilenames;
    TaskPtr m_pendingTask;
    std::shared_ptr<RenameWindow> m_renameWindow;
    DragPasteboard m_pasteBoard;
};
