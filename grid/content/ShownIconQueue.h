#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/layers/Layer.h"
#include "platform/core/SharedInstance.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <chrono>
#include <memory>

// Makes the pictures of the icons painted on screen without holding the event loop, so that a grid
// whose pictures are not at hand (its first opening, a thousand icons, icons whose small copies are
// still to be made) shows at once. Pictures at hand cost nothing and are always drawn.
//
// A picture from the icon cache's files is made on threads of the queue's own: the icon paints nothing
// until it arrives, then is painted again. Asks for the same row and side share one job. A picture
// that arrives for a file changed meanwhile (its generation), or for an icon that now wants another
// picture, is dropped; a row whose cache had nothing shows its other icon, chosen on the main thread,
// until its file changes.
//
// The others (icon themes, the application's pictures, action files' icons) need the main thread and
// are made within a share of each turn of the event loop. An icon left out when the share is spent is
// painted again on a following turn, which makes its picture then; every turn makes at least one, so
// all arrive. A turn paints again only as many of the icons left out as the share before it made, so
// that each turn paints little.
//
// Main thread; the jobs hold only what they own, and the queue's end waits for those already running.
class ShownIconQueue : public QObject, public SharedInstance<ShownIconQueue>
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShareOfTurn {20};

    static std::unique_ptr<ShownIconQueue> makeShared() { return std::make_unique<ShownIconQueue>(kShareOfTurn); }
    explicit ShownIconQueue(std::chrono::nanoseconds shareOfTurn);
    // Drops the jobs not started and waits for those running, whose pictures are then never delivered.
    ~ShownIconQueue() override;

    // The picture of the grid action that the layer draws, at side by side pixels; null when it must
    // wait, and the layer is painted again when it may ask anew.
    QImage picture(Layer* layer, const GridActionPtr& action, int side);
    // Icons waiting for their picture on the main thread.
    qsizetype waiting() const { return m_waiting.size(); }
    // Pictures being made on the queue's threads.
    qsizetype jobs() const { return m_jobs.size(); }

private:
    struct Asked
    {
        qint64 actionId = 0;
        int side = 0;
        friend bool operator==(const Asked&, const Asked&) = default;
        friend size_t qHash(const Asked& asked, size_t seed = 0)
        {
            return qHashMulti(seed, asked.actionId, asked.side);
        }
    };
    struct Waiter
    {
        QPointer<Layer> layer;
        std::weak_ptr<const GridAction> action;
    };
    struct Job
    {
        quint64 generation = 0;
        QList<Waiter> waiters;
    };

    // The picture made on the main thread within the turn's share; null when the share is spent.
    QImage madeInShare(Layer* layer, const std::function<QImage()>& make);
    void ask(Layer* layer, const GridActionPtr& action, const Asked& asked, quint64 generation);
    void arrived(const Asked& asked, quint64 generation, const QImage& picture);
    void startTurn();
    void nextTurn();

    std::chrono::nanoseconds m_shareOfTurn;
    std::chrono::nanoseconds m_spent {0};
    qsizetype m_madeInTurn = 0;
    bool m_turnStarted = false;
    QList<QPointer<Layer>> m_waiting;
    // By what was asked: one job each.
    QHash<Asked, Job> m_jobs;
    // What each layer waiting for a job asked last.
    QHash<const Layer*, Asked> m_lastAsked;
    // The rows whose cache had no picture, with the generation of their file then.
    QHash<qint64, quint64> m_uncached;
    QThreadPool m_pool;
};
