/*
 * Takes adds to the Drop Bar one at a time from request to stored stacks. A request is first
 * resolved, which turns its ids into uuids, and then queued; the front job makes its items, asks
 * for thumbnails, and is stored once the last picture has come back. Storing schedules the grid
 * rebuild, and the end of that step frees the current job and starts the next. The job in progress
 * stays in m_current all that time, and its serial number ties thumbnail answers to it.
 */
#include "DropbarAddQueue.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "engine/notifications/NotificationController.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarSavedText.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/dropbar/DropbarThumbnailMaker.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"

#include <QCoreApplication>

#include <chrono>

using namespace DropbarKeys;
using namespace std::chrono_literals;

namespace {

// Long enough for the grid to close before it is rebuilt.
constexpr auto kDelayTillGridClose = 200ms;

} // namespace

DropbarAddQueue::DropbarAddQueue(DropbarStore& store, DropbarThumbnailMaker& thumbnailMaker)
    : m_store(store)
    , m_thumbnailMaker(thumbnailMaker)
{
}

// Changes nothing, so it can be called ahead of enqueue to learn whether the add has a place to
// go. An add to kDropBarId leaves the target empty, which later means a new stack; any other id
// must be found now or the add is refused.
std::optional<DropbarAddQueue::Resolved> DropbarAddQueue::resolve(const DropbarAddRequest& request) const
{
    const QVariantList& dropbars = m_store.dropbars();
    Resolved resolved;
    if (request.dropBarId != GridAction::kDropBarId) {
        const qsizetype index = m_store.dropBarIndexWithGridActionId(request.dropBarId);
        if (index == DropbarStore::kNotFound)
            return std::nullopt;
        resolved.target = DropbarStacks::uuid(dropbars.at(index).toMap());
    }
    if (!request.endsDrag)
        return resolved;
    // Only a drop that ends a drag may read the drag state. Any other add made while a drag is
    // under way would otherwise take over that drag's source and remove its stack.
    const DropbarDragState& drag = m_store.dragState();
    if (drag.fromWithinQuillbin) {
        const qsizetype index = m_store.dropBarIndexWithGridActionId(drag.lastDropbarIdDraggedFrom);
        if (index != DropbarStore::kNotFound)
            resolved.source = DropbarStacks::uuid(dropbars.at(index).toMap());
    }
    // Both flags are needed: a drag that began inside but is no longer in progress adds its texts
    // as new ones, with new saved copies.
    resolved.movesSourceItems = drag.fromWithinQuillbin && drag.inProgress;
    resolved.rebuildAfterGridCloses = drag.delayPrepareGridTillGridClose;
    return resolved;
}

// The serial number is given here and not reused by later jobs, so an answer meant for one add
// can't be taken for another's.
void DropbarAddQueue::enqueue(DropbarAddRequest request, const Resolved& resolved)
{
    Job job;
    job.serial = m_nextSerial++;
    job.request = std::move(request);
    job.resolved = resolved;
    m_queue.push_back(std::move(job));
    startNextJobs();
}

// A loop rather than a call from each ending add into the next, so that a long run of adds that end
// at once never deepens the stack; a completion that queues another add lands in the same loop.
void DropbarAddQueue::startNextJobs()
{
    // An add that ends while the loop below is still running calls back into this method.
    // Returning here leaves the next job to the outer loop.
    if (m_startingJobs)
        return;
    m_startingJobs = true;
    while (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        if (!beginJob(*m_current)) {
            // The completion is taken out before the job is dropped, and called after, so it sees
            // the queue without this add and may queue another one.
            std::function<void(bool)> completion = std::move(m_current->request.completion);
            m_current.reset();
            if (completion)
                completion(false);
        }
    }
    m_startingJobs = false;
}

// Builds a single addition, whatever the number of files or texts. Every false return comes before
// thumbnails are asked for, so no picture can still be on its way for a job that the caller then
// drops.
bool DropbarAddQueue::beginJob(Job& job)
{
    if (job.request.stackPerFile)
        return beginStackPerFileJob(job);

    const QVariantList& dropbars = m_store.dropbars();
    const DropbarAddRequest& request = job.request;

    const qsizetype sourceIndex = DropbarStacks::indexWithUuid(dropbars, job.resolved.source);
    const std::optional<QVariantMap> source
        = sourceIndex == DropbarStore::kNotFound ? std::nullopt : std::optional(dropbars.at(sourceIndex).toMap());
    // A stack that is moved keeps its lock and name.
    if (source) {
        job.locked = DropbarStacks::isLocked(*source);
        if (DropbarStacks::hasName(*source))
            job.name = source->value(kName).toString();
    }

    Addition addition;
    QList<QUrl> thumbnailUrls;
    const qsizetype targetIndex = DropbarStacks::indexWithUuid(dropbars, job.resolved.target);
    if (targetIndex != DropbarStore::kNotFound) {
        // The files already in the target come first, so the new picture shows the whole stack and
        // not just what was added.
        thumbnailUrls = DropbarStacks::resolvableFileUrls(dropbars.at(targetIndex).toMap());
    } else if (!job.resolved.target.isEmpty()) {
        qCInfo(lcGrid).noquote() << QStringLiteral("The Drop Bar stack to add to is gone; adding a new stack");
        job.resolved.target.clear();
    }

    if (!request.texts.isEmpty() && job.resolved.movesSourceItems) {
        // A text stack dragged inside the application: its items move as they are, saved copies included.
        if (!source)
            return false;
        addition.items = DropbarStacks::items(*source);
    } else if (!request.urls.isEmpty()) {
        // One file without a bookmark ends the whole add, because these files belong together in
        // one stack. With three files of which the second fails, none is stored.
        for (const QUrl& url : request.urls) {
            const QByteArray bookmark = URLBookmarks::getBookmarkData(url);
            if (bookmark.isEmpty()) {
                qCWarning(lcGrid).noquote()
                    << QStringLiteral("Error adding item to Drop Bar because getBookmarkData returned nil");
                return false;
            }
            addition.items.append(DropbarStacks::fileItem(bookmark));
            thumbnailUrls.append(url);
        }
    } else {
        for (const QString& text : request.texts)
            addition.items.append(DropbarStacks::textItem(text, DropbarSavedText::createTextFileForString(text)));
    }
    if (addition.items.isEmpty())
        return false;

    // An existing target lends its uuid to the addition, and storeJob tells an addition to that
    // stack from a new one by comparing the two.
    addition.uuid = job.resolved.target.isEmpty() ? UUIDGenerator::uuid() : job.resolved.target;
    addition.title = request.title;
    for (const QUrl& url : std::as_const(thumbnailUrls))
        addition.thumbnailPaths.append(url.toLocalFile());
    job.additions.append(std::move(addition));
    requestThumbnails(job);
    return true;
}

// Unlike beginJob, a file that can't be bookmarked is only noted in leftOut, and the add fails
// only when no file remains.
bool DropbarAddQueue::beginStackPerFileJob(Job& job)
{
    // These stacks are all new, so a target named by the request must not match any of them in
    // storeJob.
    job.resolved.target.clear();
    for (const QUrl& url : std::as_const(job.request.urls)) {
        const QByteArray bookmark = URLBookmarks::getBookmarkData(url);
        if (bookmark.isEmpty()) {
            qCWarning(lcGrid).noquote() << QStringLiteral(
                "Error adding item to Drop Bar because getBookmarkData returned nil");
            job.leftOut.append(url);
            continue;
        }
        const QString path = url.toLocalFile();
        job.additions.append({UUIDGenerator::uuid(), DropbarStacks::fileTitle(path),
                              QVariantList {DropbarStacks::fileItem(bookmark)}, QStringList {path}, QImage()});
    }
    if (job.additions.isEmpty())
        return false;
    requestThumbnails(job);
    return true;
}

// All thumbnails are asked for at once and the stacks stored when the last one is there; counted
// first, since a maker may answer before it returns.
void DropbarAddQueue::requestThumbnails(Job& job)
{
    // Counts additions, not files: a stack of five files waits for one picture, and an addition
    // without files for none. Adds of plain text thus usually go straight to storeJob.
    for (const Addition& addition : std::as_const(job.additions))
        job.pendingThumbnails += addition.thumbnailPaths.isEmpty() ? 0 : 1;
    if (job.pendingThumbnails == 0) {
        storeJob();
        return;
    }
    const quint64 serial = job.serial;
    // The loop walks a copy because an answer given inside makeThumbnail writes to the job's own
    // additions and, if it is the last one, stores the job.
    const QList<Addition> additions = job.additions;
    for (qsizetype index = 0; index < additions.size(); ++index) {
        if (additions.at(index).thumbnailPaths.isEmpty())
            continue;
        m_thumbnailMaker.makeThumbnail(
            additions.at(index).thumbnailPaths, this,
            [this, serial, index](const QImage& thumbnail) { thumbnailFinished(serial, index, thumbnail); });
    }
}

void DropbarAddQueue::thumbnailFinished(quint64 serial, qsizetype addition, const QImage& thumbnail)
{
    // An answer that arrives after its job has ended is dropped here; without the check it would
    // count towards the next job and store that one too early.
    if (!m_current || m_current->serial != serial)
        return;
    m_current->additions[addition].thumbnail = thumbnail;
    if (--m_current->pendingThumbnails == 0)
        storeJob();
}

// The stacks are put together from the list as it is now, so that whatever happened to the target
// while the thumbnails were made (a rename, a lock, its removal) is kept. New stacks go in front
// together, the last one first.
void DropbarAddQueue::storeJob()
{
    const Job& job = *m_current;
    const DropbarAddRequest& request = job.request;
    QVariantList dropbars = m_store.dropbars();

    QVariantList newStacks;
    for (const Addition& addition : job.additions) {
        // A target that vanished while the pictures were made isn't found, so its addition becomes
        // a new stack that keeps the target's uuid but holds only the new items.
        const qsizetype targetIndex = addition.uuid == job.resolved.target
            ? DropbarStacks::indexWithUuid(dropbars, job.resolved.target)
            : DropbarStore::kNotFound;
        QVariantMap stack;
        if (targetIndex != DropbarStore::kNotFound) {
            stack = dropbars.at(targetIndex).toMap();
            stack.insert(kItems, DropbarStacks::items(stack) + addition.items);
            // A lock on either stack survives the merge, so moving a locked stack onto an unlocked
            // one locks the result.
            stack.insert(kLocked, DropbarStacks::isLocked(stack) || job.locked);
        } else {
            stack = {
                {kItems, addition.items}, {kId, GridAction::kDropBarId}, {kLocked, job.locked}, {kUuid, addition.uuid}};
        }
        stack.insert(kTitle, addition.title);
        // The moved stack's name fills a gap only; a name the target already has wins.
        if (job.name && !DropbarStacks::hasName(stack))
            stack.insert(kName, *job.name);
        if (targetIndex != DropbarStore::kNotFound)
            dropbars[targetIndex] = stack;
        else
            newStacks.prepend(stack);
    }
    // The first entry is a placeholder and must stay at index 0. With stacks A and B and the files
    // x, y, z added as stacks of their own, the prepending above gives z, y, x, and the list
    // becomes placeholder, z, y, x, A, B.
    dropbars = dropbars.first(1) + newStacks + dropbars.sliced(1);

    // The moved stack leaves its old place; its files stay, they belong to the new one now.
    QString removedSourceUuid;
    // A stack dropped onto itself is source and target at once and must not be removed.
    if (job.resolved.source.compare(job.additions.first().uuid, Qt::CaseInsensitive) != 0) {
        // Looked up again because the new stacks have shifted the positions: a source at index 2
        // is at index 3 after one insertion.
        const qsizetype sourceIndex = DropbarStacks::indexWithUuid(dropbars, job.resolved.source);
        if (sourceIndex != DropbarStore::kNotFound) {
            removedSourceUuid = job.resolved.source;
            dropbars.removeAt(sourceIndex);
        }
    }

    // Thumbnails and the notification wait for the write, so a refused write leaves the old
    // pictures in place and announces nothing.
    if (m_store.commitDropbars(dropbars)) {
        m_current->stored = true;
        for (const Addition& addition : job.additions)
            m_store.thumbnails().setThumbnail(addition.uuid, addition.thumbnail);
        if (!removedSourceUuid.isEmpty())
            m_store.thumbnails().removeThumbnail(removedSourceUuid);
        if (request.showAddedToDropBarNotification)
            notifyStored(job);
    }

    // Even an add that could not be stored rebuilds and moves on, so no later add waits forever.
    const auto delay = job.resolved.rebuildAfterGridCloses ? kDelayTillGridClose : 0ms;
    // The job stays current until this runs, which keeps later adds waiting and isAdding true
    // through the delay.
    DelayScheduler::shared().schedule(delay, this, [this] {
        m_store.requestGridRebuild();
        endJob();
    });
}

// One notification for the add, however many stacks it made; the stack in front shows.
void DropbarAddQueue::notifyStored(const Job& job)
{
    // New stacks are prepended one by one, so the last addition is the one that ends up in front.
    const Addition& front = job.additions.last();
    const QString body = job.additions.size() == 1
        ? QCoreApplication::translate("DropbarController", "%1 has been added to Drop Bar").arg(front.title)
        : QCoreApplication::translate("DropbarController", "%1 files have been added to Drop Bar")
              .arg(job.additions.size());
    NotificationController::shared().sendNotificationWithTitle(
        QCoreApplication::translate("DropbarController", "Item Added to Drop Bar"), body, front.thumbnail, QString());
}

void DropbarAddQueue::endJob()
{
    // The job is still current while leftOut runs but gone when the completion runs. An add queued
    // by the completion can therefore start at once, and the call at the end then finds a current
    // job and does nothing.
    std::function<void(bool)> completion = std::move(m_current->request.completion);
    if (m_current->request.leftOut)
        m_current->request.leftOut(m_current->leftOut);
    const bool stored = m_current->stored;
    m_current.reset();
    if (completion)
        completion(stored);
    startNextJobs();
}
