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
    // What an add names, read when it is asked for: the stacks by uuid, and for a drop what the drag
    // that ended in it means.
    struct Resolved
    {
        // The stack to add to; empty: a new stack at the front.
        QString target;
        // The stack a drag inside the application started from, empty for none (or gone already): a
        // moved stack keeps its lock and name, and leaves its old place once the add is stored.
        QString source;
        // A stack is being dragged out inside the application: dropped texts are its items, which
        // move as they are, saved copies included.
        bool movesSourceItems = false;
        // The grid is rebuilt 0.2 s after the add instead of at once, so that it can close first.
        bool rebuildAfterGridCloses = false;
    };

    DropbarAddQueue(DropbarStore& store, DropbarThumbnailMaker& thumbnailMaker);

    // What the request names by id, and for a drop what the Drop Bar's drag state says, as they are
    // now; nothing when the stack it adds to is gone.
    std::optional<Resolved> resolve(const DropbarAddRequest& request) const;
    void enqueue(DropbarAddRequest request, const Resolved& resolved);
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
        // The target is forgotten when the add starts and its stack is gone.
        Resolved resolved;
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
