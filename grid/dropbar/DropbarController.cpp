/*
 * Keeps the Drop Bar's stacks in memory and in the user's settings, and makes the grid actions
 * that show them. The list in memory has a placeholder at index 0 and the stacks from index 1,
 * while the settings hold the stacks alone. Most changes edit a copy of the list, commit it, and
 * only on success go on to refresh or rebuild the grid. Loading gives the stacks new ids by
 * position, so work that spans a rebuild names a stack by its uuid. Adds go through the add queue,
 * and pointer, drag, preview and typing work goes to helpers that share this object.
 */
#include "DropbarController.h"

#include "engine/EngineHooks.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/content/IconLayer.h"
#include "grid/dropbar/DropbarAddQueue.h"
#include "grid/dropbar/DropbarDragSource.h"
#include "grid/dropbar/DropbarDropHandler.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarPreview.h"
#include "grid/dropbar/DropbarRestacker.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarTemporaryFiles.h"
#include "grid/dropbar/DropbarTextTyper.h"
#include "grid/dropbar/IconStackThumbnailMaker.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

using namespace DropbarKeys;

std::unique_ptr<DropbarController> DropbarController::makeShared()
{
    return std::make_unique<DropbarController>(std::make_unique<IconStackThumbnailMaker>());
}

// The helpers take this object as their store and hold references to one another: the thumbnail
// maker must exist before the queue and the restacker, the queue before the drop handler, and the
// pointer tracker before the drag source and the preview. The body then loads the stacks for light
// mode; a later prepareDropbar call can change that.
DropbarController::DropbarController(std::unique_ptr<DropbarThumbnailMaker> thumbnailMaker, QObject* parent)
    : QObject(parent)
    , m_thumbnailMaker(std::move(thumbnailMaker))
    , m_addQueue(std::make_unique<DropbarAddQueue>(*this, *m_thumbnailMaker))
    , m_dropHandler(std::make_unique<DropbarDropHandler>(*m_addQueue))
    , m_stackCommands(std::make_unique<DropbarStackCommands>(*this))
    , m_textTyper(std::make_unique<DropbarTextTyper>(*this))
    , m_restacker(std::make_unique<DropbarRestacker>(*this, *m_thumbnailMaker))
    , m_pointer(std::make_unique<DropbarPointerTracker>(*this))
    , m_dragSource(std::make_unique<DropbarDragSource>(*this, *m_pointer))
    , m_preview(std::make_unique<DropbarPreview>(*this, *m_pointer))
{
    prepareDropbar(false);
}

// Defined here because deleting the helpers needs their full types, which this file includes.
DropbarController::~DropbarController() = default;

// Reloads everything from the settings and replaces both the list and the grid actions, so changes
// that were never saved are lost. Ids handed out earlier may name other stacks afterwards.
void DropbarController::prepareDropbar(bool isDarkMode)
{
    m_isDarkMode = isDarkMode;
    const QVariantList stored = UserDefaults::standardUserDefaults().arrayForKey(kDropBars);
    // The placeholder stands for the Drop Bar item itself and lines the list up with the grid
    // actions, whose first entry is that item.
    QVariantList dropbars {QVariant()};
    QList<GridActionPtr> gridActions {makeDropBarItemGridAction()};
    QSet<QString> uuids;
    bool gaveUuids = false;
    for (const QVariant& element : stored) {
        // Skipped entries take no position, so the ids of the stacks after them stay without gaps.
        if (element.typeId() != QMetaType::QVariantMap) {
            qCWarning(lcGrid).noquote() << QStringLiteral("Ignoring a Drop Bar entry that is not a stack");
            continue;
        }
        QVariantMap stack = element.toMap();
        const QString uuid = DropbarStacks::uuid(stack).toUpper();
        // Compared in upper case, so two uuids that differ only in case count as duplicates. The
        // first stack keeps its uuid and the later one gets a new one, since thumbnails and queued
        // adds find their stack by it.
        if (!DropbarStacks::isValidUuid(uuid) || uuids.contains(uuid)) {
            stack.insert(kUuid, UUIDGenerator::uuid());
            gaveUuids = true;
        }
        uuids.insert(DropbarStacks::uuid(stack).toUpper());
        // The size before appending is the index the stack is about to get: the first stack goes
        // to index 1 and gets kDropBarId + 1, the second kDropBarId + 2.
        const qint64 id = GridAction::kDropBarId + dropbars.size();
        // Most stacks were stored with the id they get now; changing nothing keeps the stack sharing
        // its values with the settings instead of a copy of its own.
        if (const QVariant stored = stack.value(kId);
            stored.typeId() != QMetaType::LongLong || stored.toLongLong() != id)
            stack.insert(kId, id);
        gridActions.append(makeStackGridAction(stack, id));
        dropbars.append(stack);
    }
    // Only memory changes here. A load writes to the settings just when it had to give out uuids.
    setDropbars(dropbars);
    m_dropBarGridActions = gridActions;
    // The ids were just given out anew, so a remembered one could point at the wrong stack.
    m_dragState.lastDropbarIdDraggedFrom = 0;
    // A uuid must outlive this load, or work under way could not find its stack after the next one.
    if (gaveUuids)
        saveDropbars();
    // Runs last because it marks the grid actions stored above.
    updateDropbarMissingSources();
}

// The icon follows m_isDarkMode, so the mode must be set before this is called.
GridActionPtr DropbarController::makeDropBarItemGridAction() const
{
    auto gridAction = std::make_shared<GridAction>();
    gridAction->setType(GridAction::kDropBarFilesType);
    gridAction->setName(QCoreApplication::translate("DropbarController", "Drop Bar"));
    gridAction->setServicesKey(QStringLiteral("⌘D"));
    gridAction->setBundledIcon(m_isDarkMode ? QStringLiteral("dropbar-dark") : QStringLiteral("dropbar"));
    gridAction->setAId(GridAction::kDropBarId);
    gridAction->setCategory(GridAction::kSpecialItemsCategory);
    return gridAction;
}

// The icon loader holds the uuid and not the id, which the next load may give to another stack,
// and a guarded pointer to the controller, so an action that outlives the controller draws an
// empty image.
GridActionPtr DropbarController::makeStackGridAction(const QVariantMap& stack, qint64 id)
{
    auto gridAction = std::make_shared<GridAction>();
    const bool isText = DropbarStacks::isTextStack(stack);
    gridAction->setType(isText ? GridAction::kDropBarTextType : GridAction::kDropBarFilesType);
    gridAction->setName(DropbarStacks::displayName(stack));
    // Read when drawn, so that thousands of parked stacks cost no memory for pictures nobody sees;
    // always set, so that the icon cache never looks for a stored action of this id.
    gridAction->setIconLoader(
        [controller = QPointer<DropbarController>(this), uuid = DropbarStacks::uuid(stack)](int side) {
            return controller ? controller->m_thumbnails.thumbnail(uuid, side) : QImage();
        });
    if (isText)
        gridAction->setExtraVariables({{kSnippets, DropbarStacks::snippets(stack)}});
    gridAction->setAId(id);
    gridAction->setCategory(GridAction::kSpecialItemsCategory);
    return gridAction;
}

// Writes the list as it stands. If that fails, memory stays ahead of the settings until the next
// successful save or the next load.
bool DropbarController::saveDropbars()
{
    return commitDropbars(m_dropbars);
}

// The settings are written first and memory follows only on success, so a refused change leaves
// both as they were. The list passed in must begin with the placeholder, which is cut off before
// writing; a list without it would lose its first stack.
bool DropbarController::commitDropbars(const QVariantList& dropbars)
{
    const QVariantList stacks = dropbars.mid(1);
    if (!UserDefaults::standardUserDefaults().setValue(kDropBars, stacks)) {
        qCWarning(lcGrid).noquote() << QStringLiteral("Error saving the Drop Bar stacks");
        return false;
    }
    setDropbars(dropbars);
    return true;
}

// With no grid to rebuild, reloading the stacks directly still gives them fresh ids and actions.
void DropbarController::requestGridRebuild()
{
    const Hook<void()>& prepareGrid = EngineHooks::shared().grid.prepareGrid;
    if (prepareGrid.isSet())
        prepareGrid();
    else
        prepareDropbar(m_isDarkMode);
}

// The flag goes back to the value it had before, so a call made within another one doesn't clear
// it early.
void DropbarController::requestGridRebuildForSeparation()
{
    // The grids are rebuilt before the call returns, so the state lasts exactly that long.
    const QScopedValueRollback separating(m_isSeparatingStack, true);
    requestGridRebuild();
}

// The index by id holds positions, so it must be cleared whenever the list is replaced. Changing
// m_dropbars directly would leave lookups pointing at the wrong stacks.
void DropbarController::setDropbars(const QVariantList& dropbars)
{
    m_dropbars = dropbars;
    m_indexById.clear();
}

// Ids and positions agree only right after a load. If the second of three stacks is removed, the
// third keeps the id kDropBarId + 3 but moves to index 2, so positions must be looked up and not
// worked out from the id. A newly added stack carries kDropBarId until the next load and can't be
// found by id before then.
qsizetype DropbarController::dropBarIndexWithGridActionId(qint64 id) const
{
    if (id == GridAction::kDropBarId)
        return kNotFound;
    if (m_indexById.isEmpty()) {
        // Filled from the back so that, if two stacks share an id, the one nearer the front
        // replaces the other.
        for (qsizetype index = m_dropbars.size() - 1; index >= 1; --index)
            m_indexById.insert(DropbarStacks::id(m_dropbars.at(index).toMap()), index);
    }
    return m_indexById.value(id, kNotFound);
}

// With no stacks this is the id of the Drop Bar item itself.
qint64 DropbarController::lastDropbarGridActionId() const
{
    if (m_dropbars.size() <= 1)
        return GridAction::kDropBarId;
    return DropbarStacks::id(m_dropbars.last().toMap());
}

// An unknown id counts as an empty stack.
qsizetype DropbarController::numItemsAtDropbarWithaId(qint64 id) const
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    return index == kNotFound ? 0 : DropbarStacks::items(m_dropbars.at(index).toMap()).size();
}

// False also for an unknown id, so false doesn't prove that the stack exists.
bool DropbarController::isDropbarLockedWithaId(qint64 id) const
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    return index != kNotFound && DropbarStacks::isLocked(m_dropbars.at(index).toMap());
}

bool DropbarController::isDropbarRenamedWithaId(qint64 id) const
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    return index != kNotFound && DropbarStacks::hasName(m_dropbars.at(index).toMap());
}

bool DropbarController::hasRenamedStacks() const
{
    for (qsizetype index = 1; index < m_dropbars.size(); ++index) {
        if (DropbarStacks::hasName(m_dropbars.at(index).toMap()))
            return true;
    }
    return false;
}

void DropbarController::setDropbarLockingWithaId(qint64 id, bool locked)
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    if (index == kNotFound)
        return;
    QVariantList dropbars = m_dropbars;
    QVariantMap stack = dropbars.at(index).toMap();
    stack.insert(kLocked, locked);
    dropbars[index] = stack;
    // A lock changes neither order nor names, so refreshing the layers is enough and the grid
    // isn't rebuilt.
    if (commitDropbars(dropbars))
        EngineHooks::shared().grid.updateLayersDisabledAndUtilities();
}

// No value takes the name entry out altogether, so the stack counts as not renamed. The grid is
// rebuilt because the name is set on the grid action when that is made.
void DropbarController::setDropbarNameWithaId(qint64 id, const std::optional<QString>& name)
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    if (index == kNotFound)
        return;
    QVariantList dropbars = m_dropbars;
    QVariantMap stack = dropbars.at(index).toMap();
    if (name)
        stack.insert(kName, *name);
    else
        stack.remove(kName);
    dropbars[index] = stack;
    if (commitDropbars(dropbars))
        requestGridRebuild();
}

// Clears the names in one copy, so there is one write and one rebuild however many stacks were
// renamed.
void DropbarController::resetAllStackNames()
{
    QVariantList dropbars = m_dropbars;
    for (qsizetype index = 1; index < dropbars.size(); ++index) {
        QVariantMap stack = dropbars.at(index).toMap();
        stack.remove(kName);
        dropbars[index] = stack;
    }
    if (commitDropbars(dropbars))
        requestGridRebuild();
}

// Doesn't rebuild the grid; the caller does that when it suits. An unknown id or a refused write
// leaves list, thumbnail and files untouched.
void DropbarController::removeItems(qint64 id, bool removeTempFiles)
{
    const qsizetype index = dropBarIndexWithGridActionId(id);
    if (index == kNotFound)
        return;
    QVariantList dropbars = m_dropbars;
    const QVariantMap removed = dropbars.takeAt(index).toMap();
    if (!commitDropbars(dropbars))
        return;
    // The thumbnail goes after the write, so a stack that could not be removed keeps its picture.
    m_thumbnails.removeThumbnail(DropbarStacks::uuid(removed));
    if (removeTempFiles)
        removeTemporaryFiles({removed});
}

void DropbarController::removeDropbars()
{
    // A drag out of a stack cannot outlive the stack: a later drop of its text is a new add.
    m_dragState.inProgress = false;
    // Copied before the commit empties the list, since the thumbnails and files still have to be
    // found from these entries.
    QList<QVariantMap> removed;
    for (qsizetype index = 1; index < m_dropbars.size(); ++index)
        removed.append(m_dropbars.at(index).toMap());
    // The list still needs its placeholder, even with no stacks.
    if (!commitDropbars({QVariant()}))
        return;
    for (const QVariantMap& stack : std::as_const(removed))
        m_thumbnails.removeThumbnail(DropbarStacks::uuid(stack));
    removeTemporaryFiles(removed);
    requestGridRebuild();
}

// A promised-files folder or saved text can belong to several stacks (a stack split into single
// ones shares its folder), so what a remaining stack still uses stays.
void DropbarController::removeTemporaryFiles(const QList<QVariantMap>& removed, bool savedTextOnly)
{
    // The removed stacks must already be gone from m_dropbars, or the second pass below would
    // count them as still in use and keep their files. Folders are the parents of the stacks'
    // files; texts are the paths of saved copies.
    QSet<QString> folders;
    QSet<QString> texts;
    for (const QVariantMap& stack : removed) {
        for (const QUrl& url : DropbarStacks::resolvableFileUrls(stack))
            folders.insert(QFileInfo(url.toLocalFile()).absolutePath());
        for (const QVariant& item : DropbarStacks::items(stack)) {
            if (!DropbarStacks::isFileItem(item))
                texts.insert(item.toMap().value(kPath).toString());
        }
    }
    // A text item without a saved copy gives an empty path, which must not be taken for a file to
    // delete.
    texts.remove(QString());
    if (savedTextOnly)
        folders.clear();
    if (folders.isEmpty() && texts.isEmpty())
        return;
    // Deleted only once the settings file no longer lists the stacks: after a crash or a failed
    // write, a stored stack must still find its files.
    if (!UserDefaults::standardUserDefaults().synchronize()) {
        qCWarning(lcGrid).noquote() << QStringLiteral(
            "Keeping the files of the removed Drop Bar stacks: the settings file could not be written");
        return;
    }
    // Takes back whatever a remaining stack uses. If files a and b share a folder and only the
    // stack with a was removed, the stack with b takes the folder off the list.
    for (qsizetype index = 1; index < m_dropbars.size(); ++index) {
        const QVariantMap stack = m_dropbars.at(index).toMap();
        for (const QUrl& url : DropbarStacks::resolvableFileUrls(stack))
            folders.remove(QFileInfo(url.toLocalFile()).absolutePath());
        for (const QVariant& item : DropbarStacks::items(stack))
            texts.remove(item.toMap().value(kPath).toString());
    }
    for (const QString& folder : std::as_const(folders)) {
        // Which kind of folder it is isn't known here, so each one is offered to both helpers.
        DropbarTemporaryFiles::removeTempPromiseFileDirIfNeeded(folder);
        DropbarTemporaryFiles::removeActionOutputFileDirIfNeeded(folder);
    }
    for (const QString& path : std::as_const(texts))
        DropbarTemporaryFiles::removeSavedTextFileIfNeeded(path);
}

// Ends what an earlier drag left behind and forgets its stack before the new press is tracked, so
// the next drop can't be linked to the old drag.
void DropbarController::mouseDown(GridPointerView& view, const QPointF& point)
{
    m_dragSource->cleanUp();
    m_dragState.lastDropbarIdDraggedFrom = 0;
    m_pointer->mouseDown(view, point);
}

// Only a stack's layer is taken out; the Drop Bar item, or no highlighted item at all, is left
// alone.
void DropbarController::removeHighlightedItem()
{
    if (IconLayer* layer = m_pointer->actionLayer(); layer && layer->isStack())
        layer->remove();
}

// Called with a uuid because the ids may have changed since the drag began. The entry is copied
// first, as the texts' saved copies are still needed after the stack has left the list.
void DropbarController::removeDraggedOutStack(const QString& uuid)
{
    const qsizetype index = DropbarStacks::indexWithUuid(m_dropbars, uuid);
    if (index < 0)
        return;
    const QVariantMap stack = m_dropbars.at(index).toMap();
    // A stack that says nothing of locking is kept, as a locked one.
    if (!stack.contains(kLocked) || DropbarStacks::isLocked(stack))
        return;
    removeItems(DropbarStacks::id(stack), false);
    // Still stored when the settings refused the removal: its texts' copies are still its own.
    if (DropbarStacks::indexWithUuid(m_dropbars, uuid) >= 0)
        return;
    // Only the saved texts are deleted. The folders of the dragged files stay, as whoever received
    // the drop may still be reading from them.
    removeTemporaryFiles({stack}, true);
    DelayScheduler::shared().schedule(kDraggedOutRebuildDelay, this, [this] { requestGridRebuild(); });
}

// Asks the settings and not the list in memory, because the answer decides whether whole folders
// are emptied. No entry or an empty list means no stacks; a value of another type counts as
// stacks, so the files are kept.
bool DropbarController::storeHoldsNoStacks() const
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Settings that could not be read say nothing about the stacks the user has.
    if (!defaults.isHealthy()) {
        qCWarning(lcGrid).noquote() << QStringLiteral(
            "Keeping the Drop Bar's files: the settings file could not be read");
        return false;
    }
    const QVariant stored = defaults.value(kDropBars);
    return !stored.isValid() || (stored.typeId() == QMetaType::QVariantList && stored.toList().isEmpty());
}

void DropbarController::removeDropbarPromisedFilesDirs()
{
    if (storeHoldsNoStacks())
        DropbarTemporaryFiles::emptyPromisedFilesDirectory();
}

void DropbarController::removeDropbarSavedTextFiles()
{
    if (storeHoldsNoStacks())
        DropbarTemporaryFiles::emptySavedTextDirectory();
}

// With unreadable settings the list may be empty although the user has stacks, and every thumbnail
// would look orphaned.
void DropbarController::removeOrphanedThumbnails()
{
    if (!UserDefaults::standardUserDefaults().isHealthy())
        return;
    QSet<QString> uuids;
    for (qsizetype index = 1; index < m_dropbars.size(); ++index)
        uuids.insert(DropbarStacks::uuid(m_dropbars.at(index).toMap()));
    m_thumbnails.removeThumbnailsExcept(uuids);
}

// Only ever sets the mark. It goes away when a load makes new grid actions and the source is found
// again.
void DropbarController::updateDropbarMissingSources()
{
    // Matched by id rather than position: the list may have changed since the grid actions were made.
    QHash<qint64, GridActionPtr> gridActions;
    for (const GridActionPtr& gridAction : std::as_const(m_dropBarGridActions))
        gridActions.insert(gridAction->aId(), gridAction);
    for (qsizetype index = 1; index < m_dropbars.size(); ++index) {
        const QVariantMap stack = m_dropbars.at(index).toMap();
        const GridActionPtr gridAction = gridActions.value(DropbarStacks::id(stack));
        if (gridAction && DropbarStacks::hasMissingSource(stack))
            gridAction->setShowQuestionMark(true);
    }
}

void DropbarController::addFilePaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    DropbarAddRequest request;
    for (const QString& path : paths)
        request.urls.append(QUrl::fromLocalFile(path));
    // The first file gives its name to the whole stack, however many files follow.
    request.title = DropbarStacks::fileTitle(paths.first());
    request.showAddedToDropBarNotification = true;
    addItemsToDropbar(std::move(request));
}

void DropbarController::addURLs(const QList<QUrl>& urls)
{
    if (!urls.isEmpty())
        addURLs(urls, nullptr);
}

// An empty list is queued as well: the add finds no items, stores nothing and still calls the
// completion with false, so the caller always hears back.
void DropbarController::addURLs(const QList<QUrl>& urls, std::function<void(bool stored)> completion)
{
    DropbarAddRequest request;
    request.urls = urls;
    request.title = urls.isEmpty() ? QString() : DropbarStacks::fileTitle(urls.first().path());
    request.showAddedToDropBarNotification = true;
    request.completion = std::move(completion);
    addItemsToDropbar(std::move(request));
}

// Reports the files that did not get in. Of x, y and z with y impossible to bookmark, the
// completion gets just y; if nothing was stored it gets all three.
void DropbarController::addURLsAsSeparateStacks(const QList<QUrl>& urls,
                                                std::function<void(const QList<QUrl>& notStored)> completion)
{
    DropbarAddRequest request;
    request.urls = urls;
    request.title = urls.isEmpty() ? QString() : DropbarStacks::fileTitle(urls.first().path());
    request.showAddedToDropBarNotification = true;
    request.stackPerFile = true;
    // Shared by the two callbacks: the queue fills it through leftOut first and the completion
    // reads it afterwards.
    const auto leftOut = std::make_shared<QList<QUrl>>();
    request.leftOut = [leftOut](const QList<QUrl>& urls) {
        *leftOut = urls;
    };
    request.completion = [leftOut, urls, completion = std::move(completion)](bool stored) {
        if (completion)
            completion(stored ? *leftOut : urls);
    };
    addItemsToDropbar(std::move(request));
}

// Goes in without a title or a notification, and does nothing when the clipboard holds no text.
void DropbarController::addTextToDropbarFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    DropbarAddRequest request;
    request.texts = {text};
    addItemsToDropbar(std::move(request));
}

// True means only that the add was queued; whether it was stored is told by the completion. If the
// target stack is gone, the completion is called with false before this returns.
bool DropbarController::addItemsToDropbar(DropbarAddRequest request)
{
    const std::optional<DropbarAddQueue::Resolved> resolved = m_addQueue->resolve(request);
    if (!resolved) {
        if (request.completion)
            request.completion(false);
        return false;
    }
    m_addQueue->enqueue(std::move(request), *resolved);
    return true;
}

bool DropbarController::addItemsFromDraggingSender(const DragPasteboard& pasteboard, qint64 dropBarId)
{
    // Set before the drop is handled, so that saveStackOrder doesn't write the grid's order over
    // the list while the drop is changing it.
    m_dragState.noReorderingSave = true;
    DropbarAddRequest request;
    request.dropBarId = dropBarId;
    request.endsDrag = true;
    return m_dropHandler->addItemsFromDraggingSender(pasteboard, std::move(request));
}

// The preview is closed first, before the stack it may be showing is opened.
void DropbarController::openItem(qint64 id)
{
    m_preview->cleanupQuickLook();
    m_stackCommands->openItem(id);
}

void DropbarController::insertDropbarTextIntoFrontmostApp(qint64 id)
{
    m_preview->cleanupQuickLook();
    m_textTyper->insertDropbarTextIntoFrontmostApp(id);
}

// Rebuilds the list in the order of the grid's actions: for stacks A and B shown as B, A it
// becomes placeholder, B, A. A stack without an action in sectionActions is dropped from the list
// and the settings, so the whole section must be passed. Ids stay with their stacks until the next
// load.
void DropbarController::saveStackOrder(const QList<GridActionPtr>& sectionActions)
{
    if (m_dragState.noReorderingSave)
        return;
    QVariantList stacks {QVariant()};
    QList<GridActionPtr> gridActions;
    for (const GridActionPtr& action : sectionActions) {
        const qint64 id = action->aId();
        const qsizetype index = dropBarIndexWithGridActionId(id);
        if (index != kNotFound)
            stacks.append(m_dropbars.at(index));
        // The Drop Bar item has no stack but keeps its action; the add-to-grid entry gets neither.
        if (id != GridAction::kAddToGridId)
            gridActions.append(action);
    }
    // Replaced only after the loop, which still looks up positions in the old list.
    setDropbars(stacks);
    m_dropBarGridActions = gridActions;
    saveDropbars();
}
