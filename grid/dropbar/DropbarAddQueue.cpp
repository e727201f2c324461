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

std::optional<DropbarAddQueue::Stacks> DropbarAddQueue::stacksNamedBy(const DropbarAddRequest& request) const
{
    const QVariantList& dropbars = m_store.dropbars();
    Stacks stacks;
    if (request.dropBarId != GridAction::kDropBarId) {
        const qsizetype index = m_store.dropBarIndexWithGridActionId(request.dropBarId);
        if (index == DropbarStore::kNotFound)
            return std::nullopt;
        stacks.target = DropbarStacks::uuid(dropbars.at(index).toMap());
    }
    if (request.lastDragFromWithinQuillbin) {
        const qsizetype index = m_store.dropBarIndexWithGridActionId(request.lastDropbarIdDraggedFrom);
        if (index != DropbarStore::kNotFound)
            stacks.source = DropbarStacks::uuid(dropbars.at(index).toMap());
    }
    return stacks;
}

void DropbarAddQueue::enqueue(DropbarAddRequest request, const Stacks& stacks)
{
    Job job;
    job.serial = m_nextSerial++;
    job.request = std::move(request);
    job.targetUuid = stacks.target;
    job.sourceUuid = stacks.source;
    m_queue.push_back(std::move(job));
    startNextJobs();
}

// A loop rather than a call from each ending add into the next, so that a long run of adds that end
// at once never deepens the stack; a completion that queues another add lands in the same loop.
void DropbarAddQueue::startNextJobs()
{
    if (m_startingJobs)
        return;
    m_startingJobs = true;
    while (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        if (!beginJob(*m_current)) {
            std::function<void(bool)> completion = std::move(m_current->request.completion);
            m_current.reset();
            if (completion)
                completion(false);
        }
    }
    m_startingJobs = false;
}

bool DropbarAddQueue::beginJob(Job& job)
{
    const QVariantList& dropbars = m_store.dropbars();
    const DropbarAddRequest& request = job.request;

    const qsizetype sourceIndex = DropbarStacks::indexWithUuid(dropbars, job.sourceUuid);
    const std::optional<QVariantMap> source
        = sourceIndex == DropbarStore::kNotFound ? std::nullopt : std::optional(dropbars.at(sourceIndex).toMap());
    // A stack that is moved keeps its lock and name.
    if (request.lastDragFromWithinQuillbin && source) {
        job.locked = DropbarStacks::isLocked(*source);
        if (DropbarStacks::hasName(*source))
            job.name = source->value(kName).toString();
    }

    QList<QUrl> thumbnailUrls;
    const qsizetype targetIndex = DropbarStacks::indexWithUuid(dropbars, job.targetUuid);
    if (targetIndex != DropbarStore::kNotFound) {
        thumbnailUrls = DropbarStacks::resolvableFileUrls(dropbars.at(targetIndex).toMap());
    } else if (!job.targetUuid.isEmpty()) {
        qCInfo(lcGrid).noquote() << QStringLiteral("The Drop Bar stack to add to is gone; adding a new stack");
        job.targetUuid.clear();
    }

    if (!request.texts.isEmpty() && request.dragInProgress && request.lastDragFromWithinQuillbin) {
        // A text stack dragged inside the application: its items move as they are, saved copies included.
        if (!source)
            return false;
        job.newItems = DropbarStacks::items(*source);
    } else if (!request.urls.isEmpty()) {
        for (const QUrl& url : request.urls) {
            const QByteArray bookmark = URLBookmarks::getBookmarkData(url);
            if (bookmark.isEmpty()) {
                qCWarning(lcGrid).noquote()
                    << QStringLiteral("Error adding item to Drop Bar because getBookmarkData returned nil");
                return false;
            }
            job.newItems.append(DropbarStacks::fileItem(bookmark));
            thumbnailUrls.append(url);
        }
    } else {
        for (const QString& text : request.texts)
            job.newItems.append(DropbarStacks::textItem(text, DropbarSavedText::createTextFileForString(text)));
    }
    if (job.newItems.isEmpty())
        return false;

    job.stackUuid = job.targetUuid.isEmpty() ? UUIDGenerator::uuid() : job.targetUuid;
    if (thumbnailUrls.isEmpty()) {
        storeJob(QImage());
        return true;
    }
    QStringList paths;
    for (const QUrl& url : std::as_const(thumbnailUrls))
        paths.append(url.toLocalFile());
    const quint64 serial = job.serial;
    m_thumbnailMaker.makeThumbnail(paths, this,
                                   [this, serial](const QImage& thumbnail) { thumbnailFinished(serial, thumbnail); });
    return true;
}

void DropbarAddQueue::thumbnailFinished(quint64 serial, const QImage& thumbnail)
{
    if (m_current && m_current->serial == serial)
        storeJob(thumbnail);
}

// The stack is put together from the list as it is now, so that whatever happened to the target
// while the thumbnail was made (a rename, a lock, its removal) is kept.
void DropbarAddQueue::storeJob(const QImage& thumbnail)
{
    const Job& job = *m_current;
    const DropbarAddRequest& request = job.request;
    QVariantList dropbars = m_store.dropbars();

    const qsizetype targetIndex = DropbarStacks::indexWithUuid(dropbars, job.targetUuid);
    QVariantMap stack;
    if (targetIndex != DropbarStore::kNotFound) {
        stack = dropbars.at(targetIndex).toMap();
        stack.insert(kItems, DropbarStacks::items(stack) + job.newItems);
        stack.insert(kLocked, DropbarStacks::isLocked(stack) || job.locked);
    } else {
        stack = {{kItems, job.newItems}, {kId, GridAction::kDropBarId}, {kLocked, job.locked}, {kUuid, job.stackUuid}};
    }
    stack.insert(kTitle, request.title);
    if (job.name && !DropbarStacks::hasName(stack))
        stack.insert(kName, *job.name);
    if (targetIndex != DropbarStore::kNotFound)
        dropbars[targetIndex] = stack;
    else
        dropbars.insert(1, stack);

    // The moved stack leaves its old place; its files stay, they belong to the new one now.
    QString removedSourceUuid;
    if (request.lastDragFromWithinQuillbin && job.sourceUuid.compare(job.stackUuid, Qt::CaseInsensitive) != 0) {
        const qsizetype sourceIndex = DropbarStacks::indexWithUuid(dropbars, job.sourceUuid);
        if (sourceIndex != DropbarStore::kNotFound) {
            removedSourceUuid = job.sourceUuid;
            dropbars.removeAt(sourceIndex);
        }
    }

    if (m_store.commitDropbars(dropbars)) {
        m_current->stored = true;
        m_store.thumbnails().setThumbnail(job.stackUuid, thumbnail);
        if (!removedSourceUuid.isEmpty())
            m_store.thumbnails().removeThumbnail(removedSourceUuid);
        if (request.showAddedToDropBarNotification) {
            NotificationController::shared().sendNotificationWithTitle(
                QCoreApplication::translate("DropbarController", "Item Added to Drop Bar"),
                QCoreApplication::translate("DropbarController", "%1 has been added to Drop Bar").arg(request.title),
                thumbnail, QString());
        }
    }

    // Even an add that could not be stored rebuilds and moves on, so no later add waits forever.
    const auto delay = request.delayPrepareGridTillGridClose ? kDelayTillGridClose : 0ms;
    DelayScheduler::shared().schedule(delay, this, [this] {
        m_store.requestGridRebuild();
        endJob();
    });
}

void DropbarAddQueue::endJob()
{
    std::function<void(bool)> completion = std::move(m_current->request.completion);
    const bool stored = m_current->stored;
    m_current.reset();
    if (completion)
        completion(stored);
    startNextJobs();
}
