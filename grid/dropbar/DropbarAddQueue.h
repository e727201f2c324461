#pragma once

#include "grid/dropbar/DropbarAddRequest.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <deque>
#include <optional>

class DropbarStore;
class DropbarThumbnailMaker;

// The one serial queue through which every add reaches the Drop Bar. An add makes its items (file
// bookmarks, saved copies of texts), waits for its thumbnails, stores its stacks in one write,
// rebuilds the grid once and only then lets the next add start. Each add carries its own state and names its stacks by
// uuid, so stacks removed, renamed or moved meanwhile never send it to the wrong place, and an add that finds nothing
// to do still ends, calling its completion, so that the adds after it run.
class DropbarAddQueue : public QObject
{
public:
    // The stacks an add names, by uuid: `target` is the stack to add to (empty: a new stack at the
    // front); `source` the stack a drag inside the application started from (empty: none, or gone
    // already).
    struct Stacks
    {
        QString target;
        QString source;
    };

    DropbarAddQueue(DropbarStore& store, DropbarThumbnailMaker& thumbnailMaker);

    // The stacks the request names by id, as they are now; nothing when the stack it adds to is gone.
    std::optional<Stacks> stacksNamedBy(const DropbarAddRequest& request) const;
    void enqueue(DropbarAddRequest request, const Stacks& stacks);
    // From the start of an add until the queue is empty.
    bool isAdding() const { return m_current.has_value() || !m_queue.empty(); }

private:
    // One stack an add stores: a new one, or the stack added to with more items.
    struct Addition
    {
        QString uuid;
        QString title;
        QVariantList items;
        // The files its thumbnail shows, the stack's earlier files included.
        QStringList thumbnailPaths;
        QImage thumbnail;
    };
    struct Job
    {
        quint64 serial = 0;
        DropbarAddRequest request;
        QString targetUuid;
        QString sourceUuid;
        // Made when the add starts.
        QList<Addition> additions;
        QList<QUrl> leftOut;
        qsizetype pendingThumbnails = 0;
        bool locked = false;
        std::optional<QString> name;
        bool stored = false;
    };

    void startNextJobs();
    // False when the add ended at once, with nothing stored.
    bool beginJob(Job& job);
    // Makes one stack of each file; false when none could be bookmarked.
    bool beginStackPerFileJob(Job& job);
    void requestThumbnails(Job& job);
    void thumbnailFinished(quint64 serial, qsizetype addition, const QImage& thumbnail);
    void storeJob();
    void notifyStored(const Job& job);
    void endJob();

    DropbarStore& m_store;
    DropbarThumbnailMaker& m_thumbnailMaker;
    std::deque<Job> m_queue;
    std::optional<Job> m_current;
    quint64 m_nextSerial = 1;
    bool m_startingJobs = false;
};
