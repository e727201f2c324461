/*
 * Carries out drops and clicks on grid items by looking at the item's id, then its type, then its
 * catalogue file. A drop is stored in the members first, because the dispatch, the check of files
 * against text and files that arrive later read it from there. Sharing services and built-in
 * actions run directly; other actions go through createTaskForAction, which fills in a task and
 * hands it to TasksController. The two rename actions take a detour: their task waits in
 * m_pendingTask while getRenamedFilenames and the dialog's two answers collect one name per item.
 */
#include "EventsHandler.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/dispatch/DragAcceptance.h"
#include "engine/dispatch/ModifierKeys.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/dropbar/DropbarDrop.h"
#include "engine/sharing/SharingServices.h"
#include "engine/task/TasksController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/Sounds.h"
#include "platform/os/UserDefaults.h"

#include <QFileInfo>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The wait between closing the grid and adding what was dropped on the Add to Grid item.
constexpr auto kAddToGridDelay = 300ms;
// Compared letter for letter with the catalogue's action name to decide whether the rename dialog
// is needed. GridAction.cpp lists the same two strings among its folder types, so a change here
// has to be made there too.
const QString kRenameAndMoveFiles = QStringLiteral("Rename & Move Files");
const QString kRenameAndCopyFiles = QStringLiteral("Rename & Copy Files");
const QString kUnknownActionName = QStringLiteral("Unknown");

// Empty when the catalogue has no file for the item's type; recordUsageEvent then writes the
// placeholder name instead.
QString catalogueName(const GridAction& action)
{
    const ActionFilePtr actionFile = action.actionFile();
    return actionFile ? actionFile->actionName() : QString();
}

} // namespace

EventsHandler::EventsHandler(QObject* parent)
    : QObject(parent)
{
}

EventsHandler::~EventsHandler() = default;

void EventsHandler::performActionDrag(const GridActionPtr& action,
                                      const DragPasteboard& pasteboard,
                                      bool fromWithinQuillbin)
{
    // All three members are set before any branch runs: dispatchFilesOrText takes no arguments and
    // reads them, and createTaskForAction later uses the types to tell files from text.
    m_pasteBoard = pasteboard;
    m_gridAction = action;
    m_pasteboardTypes = pasteboard.types();

    QString eventName;
    bool playSound = true;
    if (action->aId() == GridAction::kAddToGridId) {
        EngineHooks::shared().grid.closeGrid();
        const QList<QUrl> urls = pasteboard.fileURLs();
        // The list is captured by value, so another drop that replaces m_pasteBoard during the
        // wait does not change what gets added.
        DelayScheduler::shared().schedule(kAddToGridDelay, this, [this, urls] { addItemsToGrid(urls); });
        eventName = QStringLiteral("Add to Grid");
    } else if (action->type() == GridAction::kDropBarFilesType || action->type() == GridAction::kDropBarTextType) {
        // A drop from outside closes the grid once added; one from inside, or the clipboard's, leaves it open.
        const bool delay = !fromWithinQuillbin && !pasteboard.isGeneralPasteboard();
        // The same flag tells the Drop Bar to put off its rebuild and decides below whether the
        // grid closes. A stack dragged inside the grid or a run on the clipboard gives false, a
        // file dragged in from a file manager gives true.
        const bool added = EngineHooks::shared().dropbar.addItemsFromDraggingSender(
            {pasteboard, action->aId(), fromWithinQuillbin, delay});
        if (added && delay)
            EngineHooks::shared().grid.closeGrid();
        // The key is read now, while the drop is being handled, and counts whether or not anything
        // was added.
        if (ModifierKeys::isOptionKeyDown())
            EngineHooks::shared().grid.showDropBarSecondaryPinned();
        eventName = QStringLiteral("Drop Bar");
        // A drop that added nothing stays silent, while the other branches leave the sound on.
        playSound = added;
    } else {
        eventName = dispatchFilesOrText();
    }
    if (playSound)
        playDropSound();
    recordUsageEvent(QStringLiteral("Action received drag"), eventName);
}

// Files are tried before text, so a drag that offers both a URI list and plain text runs as files
// when the item takes files. The result is the name for the usage event, empty when the item takes
// neither.
QString EventsHandler::dispatchFilesOrText()
{
    // A reference of its own keeps this item alive and unchanged for the whole call, even if the
    // member is given another item while the action runs.
    const GridActionPtr action = m_gridAction;
    if (DragAcceptance::canHandleFileDragWithTypes(m_pasteboardTypes, *action)) {
        // An accepted file drag without a URI list holds only promised files, such as a portal
        // transfer or image data, which have no paths yet.
        if (m_pasteboardTypes.contains(PasteboardTypes::kFileURLType)) {
            QStringList paths;
            for (const QUrl& url : m_pasteBoard.fileURLs())
                paths.append(url.toLocalFile());
            runGridAction(action, paths, false);
        } else {
            // The files are written for this drop first; the run goes on when they are there.
            EngineHooks::shared().grid.getPromisedFiles(m_pasteBoard,
                                                        [handler = QPointer(this)](const QStringList& paths) {
                                                            // The QPointer turns null when the handler is
                                                            // destroyed, so files that arrive after that are
                                                            // ignored.
                                                            if (handler)
                                                                handler->pasteboardFilesArrivedWithFilePaths(paths);
                                                        });
        }
    } else if (DragAcceptance::canHandleTextDragWithTypes(m_pasteboardTypes, *action)) {
        runText(action, m_pasteBoard.string());
    } else {
        return QString();
    }
    return catalogueName(*action);
}

void EventsHandler::pasteboardFilesArrivedWithFilePaths(const QStringList& paths)
{
    // The item comes from the member set by performActionDrag, and the types kept with it still
    // mark the run as one with files. Without an item there is nothing to run.
    if (m_gridAction)
        runGridAction(m_gridAction, paths, false);
}

void EventsHandler::runGridAction(const GridActionPtr& action, const QStringList& filePaths, bool isFromIntent)
{
    // An intent comes without a drop, so the state a drop would have left is made up here. Without
    // the file type, createTaskForAction could label the paths as text.
    if (isFromIntent) {
        m_pasteboardTypes = {PasteboardTypes::kFileURLType};
        m_gridAction = action;
    }
    const ActionFilePtr actionFile = action->actionFile();
    if (actionFile && actionFile->isSharingService()) {
        SharingServices::shareItems(filePaths, *action);
        EngineHooks::shared().grid.closeGrid();
    } else if (actionFile && actionFile->isBuiltInAction()) {
        QList<QUrl> urls;
        for (const QString& path : filePaths)
            urls.append(QUrl::fromLocalFile(path));
        // Only this branch needs the call, since createTaskForAction refreshes the badge itself.
        prepareForReferencedPathAccess(action);
        BuiltInActionRunner::shared().runActionWithDragWithGridAction(action, urls, m_keyModifier);
    } else {
        createTaskForAction(action, filePaths, kDraggedEvent, false);
    }
}

void EventsHandler::runGridAction(const GridActionPtr& action, const QString& text, bool isFromIntent)
{
    if (isFromIntent) {
        m_pasteboardTypes = {PasteboardTypes::kStringType};
        m_gridAction = action;
    }
    runText(action, text);
}

// Shared by drops and intents. It leaves the stored types alone, so callers must have set them
// before a script task is made.
void EventsHandler::runText(const GridActionPtr& action, const QString& text)
{
    const ActionFilePtr actionFile = action->actionFile();
    if (actionFile && actionFile->isSharingService()) {
        SharingServices::shareTextItem(text, *action);
        EngineHooks::shared().grid.closeGrid();
    } else if (actionFile && actionFile->isBuiltInAction()) {
        BuiltInActionRunner::shared().runActionWithDragWithGridAction(action, text, m_keyModifier);
    } else {
        // The whole text becomes a single item, even when it has several lines.
        createTaskForAction(action, QStringList {text}, kDraggedEvent, false);
    }
}

// Each URL is judged by the file on disk. A folder "Photos" or a file "viewer.desktop" becomes a
// grid item, while "Resize.qbbundle" is a folder too but is left to the installer. A web address
// has an empty local path, so it counts as neither.
void EventsHandler::addItemsToGrid(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const QFileInfo info(url.toLocalFile());
        const bool folder = info.isDir() && info.suffix().toLower() != QLatin1String("qbbundle");
        const bool application = info.isFile() && info.suffix().toLower() == QLatin1String("desktop");
        if (!folder && !application)
            continue;
        // Null when the path has vanished or the catalogue lacks the action for it; that entry is
        // skipped and the others go on.
        if (const GridActionPtr gridAction = GridAction::initWithPath(info.filePath()))
            gridAction->create();
    }
    EngineHooks::shared().library.addActionBundlesOrScripts(urls);
}

// The fixed items are recognised by id and the Drop Bar stacks by type before the catalogue is
// asked. After that the order of the tests matters: sharing services are settled before the check
// that sends items unable to run to their configuration window.
void EventsHandler::performActionClick(const GridActionPtr& action)
{
    QString name;
    if (action->aId() == GridAction::kAddToGridId) {
        EngineHooks::shared().editing.popupAddActionMenu();
        name = QStringLiteral("Add to Grid");
    } else if (action->aId() == GridAction::kDropBarId) {
        EngineHooks::shared().grid.showDropBarSecondaryPinned();
        EngineHooks::shared().grid.closeGrid();
        name = QStringLiteral("Drop Bar");
    } else if (action->type() == GridAction::kDropBarFilesType) {
        EngineHooks::shared().dropbar.openItem(action->aId());
        name = QStringLiteral("Drop Bar Files Item");
    } else if (action->type() == GridAction::kDropBarTextType) {
        EngineHooks::shared().dropbar.insertDropbarTextIntoFrontmostApp(action->aId());
        name = QStringLiteral("Drop Bar Text Item");
    } else {
        const ActionFilePtr actionFile = action->actionFile();
        name = catalogueName(*action);
        if (actionFile && actionFile->isSharingService()) {
            // A sharing service with nothing to do on a click shows its settings instead.
            if (!actionFile->handlesClicked()) {
                openActionConfigForGridAction(action);
            } else {
                SharingServices::handleClickWithAction(*action);
                EngineHooks::shared().grid.closeGrid();
            }
        } else if (!actionFile
                   || (!actionFile->handlesClicked() && !DragAcceptance::isRunAppleScriptWithClickHandling(*action))
                   || action->isReferencedPathMissing() || actionFile->metaValidationFailed()) {
            openActionConfigForGridAction(action);
        } else if (actionFile->isBuiltInAction()) {
            prepareForReferencedPathAccess(action);
            BuiltInActionRunner::shared().runActionWithClickWithGridAction(action);
        } else {
            // A click carries no items, which is not the same as an empty list: the task gets
            // neither items nor a "dragged_type".
            createTaskForAction(action, std::nullopt, kClickedEvent, false);
        }
    }
    recordUsageEvent(QStringLiteral("Action clicked"), name);
}

void EventsHandler::openActionConfigForGridAction(const GridActionPtr& action)
{
    EngineHooks::shared().grid.closeGrid();
    NotificationCenter::defaultCenter().post(NotificationNames::kCloseActionConfigWindows);
    EngineHooks::shared().editing.showEditWindowForAction(action);
}

void EventsHandler::prepareForReferencedPathAccess(const GridActionPtr& action)
{
    // This counts a missing path on a network volume as well, unlike the test in
    // performActionClick. Such an item can show the badge and still run.
    action->setShowQuestionMark(action->isReferencedPathMissingIncludingNetworkVolumes());
}

// Fills the task in full before it is run or parked for the rename dialog, since the dialog reads
// its items and its grid action. A dragged event without items is logged and starts nothing.
void EventsHandler::createTaskForAction(const GridActionPtr& action,
                                        const std::optional<QStringList>& items,
                                        const QString& eventType,
                                        bool viaCmdLine,
                                        std::shared_ptr<CommandLineReplyTarget> origin)
{
    prepareForReferencedPathAccess(action);
    const TaskPtr task = Task::create();
    task->setEvent(eventType);
    task->setGridAction(action);
    task->setCommandLineOrigin(std::move(origin));

    if (eventType == kDraggedEvent) {
        if (!items) {
            qCWarning(lcEngine) << "Error in createTaskForAction: Pasteboard items could not be found";
            return;
        }
        task->setItems(*items);
        if (m_copyActivated)
            task->variables().insert(QStringLiteral("OPERATION"), QStringLiteral("NSDragOperationCopy"));
        bool files = false;
        // The command line leaves no pasteboard types behind, so the first item decides for all of
        // them: the path of an existing file gives "files", while "hello" gives "text" unless a
        // file of that name exists in the working directory.
        if (viaCmdLine)
            files = !items->isEmpty() && QFileInfo::exists(items->first());
        else
            files = DragAcceptance::canHandleFileDragWithTypes(m_pasteboardTypes, *action);
        task->variables().insert(QStringLiteral("dragged_type"),
                                 files ? QStringLiteral("files") : QStringLiteral("text"));
    }
    if (m_keyModifier && !m_keyModifier->isEmpty())
        task->variables().insert(QStringLiteral("KEY_MODIFIERS"), *m_keyModifier);
    // The modifier holds for one run only. Left in place, it would also reach the next task,
    // started without the key.
    m_keyModifier.reset();

    const QString name = catalogueName(*action);
    // Only a drag brings items to name; a click on either rename action goes straight to the
    // runner.
    if ((name == kRenameAndMoveFiles || name == kRenameAndCopyFiles) && eventType == kDraggedEvent) {
        EngineHooks::shared().grid.closeGrid();
        // An earlier rename that was never finished gives way here: its window closes, its names
        // are cleared and its waiting task is replaced. The names must be empty before the next
        // call, because their count says which item is asked for.
        m_renameWindow.reset();
        m_renamedFilenames.clear();
        m_pendingTask = task;
        getRenamedFilenames();
        return;
    }
    TasksController::sharedTasksController().runTask(task);
    EngineHooks::shared().grid.closeGrid();
}

// The number of names collected so far is the index of the next item. With three items and one
// name it asks for item 1; with three names it sets RENAMED_FILENAME_0 to RENAMED_FILENAME_2 and
// runs the task. A task without items runs at once.
void EventsHandler::getRenamedFilenames()
{
    if (!m_pendingTask)
        return;
    const QStringList& items = m_pendingTask->items();
    const qsizetype index = m_renamedFilenames.size();
    if (index >= items.size()) {
        // Every item has its name: the runner reads these values with their quotes escaped.
        for (qsizetype i = 0; i < m_renamedFilenames.size(); ++i) {
            // A copy, because replace() changes the string in place and m_renamedFilenames keeps
            // what was typed. The name a"b reaches the task as a\"b.
            QString name = m_renamedFilenames.at(i);
            m_pendingTask->variables().insert(QStringLiteral("RENAMED_FILENAME_%1").arg(i),
                                              name.replace(QLatin1Char('"'), QStringLiteral("\\\"")));
        }
        // The member is emptied before runTask is entered, so a late answer from the dialog finds
        // no task and cannot start it twice.
        TasksController::sharedTasksController().runTask(std::exchange(m_pendingTask, nullptr));
        return;
    }

    // Chooses only the verb shown in the dialog. An active copy turns it into "Copy" even for the
    // action that moves.
    const bool copy = m_copyActivated || catalogueName(*m_pendingTask->gridAction()) == kRenameAndCopyFiles;
    RenameWindow::Answers answers;
    answers.renamed = [this] {
        renameButtonClicked();
    };
    answers.cancelled = [this] {
        cancelButtonClicked();
    };
    m_renameWindow = EngineHooks::shared().windows.openRenameWindow(
        {items.at(index), copy ? tr("Copy") : tr("Move"), index, items.size()}, answers);
    // Without a window (the hook says so in the log) no name can come.
    if (!m_renameWindow)
        m_pendingTask.reset();
}

// Takes one name and moves on to the next item, which gets a new window. An answer that comes when
// the window or the task is already gone does nothing.
void EventsHandler::renameButtonClicked()
{
    if (!m_renameWindow || !m_pendingTask)
        return;
    // Taken out as a string of its own, since the window it comes from is released below.
    const QString name = m_renameWindow->enteredName();
    if (!isAcceptableFilename(name)) {
        m_renameWindow->refuseName();
        return;
    }
    m_renamedFilenames.append(name);
    m_renameWindow.reset();
    getRenamedFilenames();
}

// Cancelling at one item drops the whole task, including the items already named. The typed names
// stay until createTaskForAction clears them for the next rename.
void EventsHandler::cancelButtonClicked()
{
    m_renameWindow.reset();
    m_pendingTask.reset();
}

bool EventsHandler::isAcceptableFilename(const QString& name)
{
    // A slash would turn the name into a path to another folder, and "." and ".." stand for
    // folders themselves. So "a/b" is refused, while "..a" passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

void EventsHandler::playDropSound()
{
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PlaySounds")))
        Sounds::shared().playSound(QStringLiteral("GridDrop"));
}

// Both texts go into one arg() call, which fills the placeholders in a single pass, so a "%1"
// inside an action name is printed as it is.
void EventsHandler::recordUsageEvent(const QString& event, const QString& actionName)
{
    // Usage events never leave the machine: they are only written to the debug log.
    qCDebug(lcEngine).noquote() << QStringLiteral("Usage event \"%1\": ActionName = %2")
                                       .arg(event, actionName.isEmpty() ? kUnknownActionName : actionName);
}
