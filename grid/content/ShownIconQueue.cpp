#include "ShownIconQueue.h"

#include "engine/icons/Icons.h"
#include "engine/timing/DelayScheduler.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A few, so that a thousand icons decode several at a time while the machine keeps cores for the rest;
// at least two, so that one slow file (a network folder's) never holds back every other icon.
constexpr int kFewestThreads = 2;
constexpr int kMostThreads = 3;

} // namespace

ShownIconQueue::ShownIconQueue(std::chrono::nanoseconds shareOfTurn)
    : m_shareOfTurn(shareOfTurn)
{
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, kFewestThreads, kMostThreads));
}

ShownIconQueue::~ShownIconQueue()
{
    m_pool.clear();
    // The running jobs deliver to this object: it must outlive them. Their deliveries are dropped with it.
    m_pool.waitForDone();
}

QImage ShownIconQueue::picture(Layer* layer, const GridActionPtr& action, int side)
{
    if (action->hasShownIconAtHand(side)) {
        m_waiting.removeOne(layer);
        m_lastAsked.remove(layer);
        return action->shownIcon(side);
    }
    if (!action->showsCachedIcon())
        return madeInShare(layer, [&] { return action->shownIcon(side); });
    const Asked asked {action->aId(), side};
    const quint64 generation = Icons::sharedIcons().generation(asked.actionId);
    if (m_uncached.value(asked.actionId) == generation) {
        m_lastAsked.remove(layer);
        return madeInShare(layer, [&] { return action->shownIconFromCache(side, {}); });
    }
    ask(layer, action, asked, generation);
    return {};
}

QImage ShownIconQueue::madeInShare(Layer* layer, const std::function<QImage()>& make)
{
    if (m_turnStarted && m_spent >= m_shareOfTurn) {
        if (!m_waiting.contains(layer))
            m_waiting.append(layer);
        return {};
    }
    startTurn();
    QElapsedTimer timer;
    timer.start();
    const QImage picture = make();
    m_spent += std::chrono::nanoseconds(timer.nsecsElapsed());
    ++m_madeInTurn;
    m_waiting.removeOne(layer);
    return picture;
}

void ShownIconQueue::ask(Layer* layer, const GridActionPtr& action, const Asked& asked, quint64 generation)
{
    m_waiting.removeOne(layer);
    m_lastAsked.insert(layer, asked);
    Job& job = m_jobs[asked];
    const bool started = job.generation == generation;
    if (std::none_of(job.waiters.cbegin(), job.waiters.cend(),
                     [layer](const Waiter& waiter) { return waiter.layer == layer; }))
        job.waiters.append({layer, action});
    if (started)
        return;
    // A job for an older file may still run: its picture is dropped when it arrives.
    job.generation = generation;
    m_pool.start([this, asked, generation, make = Icons::sharedIcons().shownIconJob(asked.actionId, asked.side)] {
        const QImage picture = make();
        QMetaObject::invokeMethod(
            this, [this, asked, generation, picture] { arrived(asked, generation, picture); }, Qt::QueuedConnection);
    });
}

void ShownIconQueue::arrived(const Asked& asked, quint64 generation, const QImage& picture)
{
    const auto job = m_jobs.constFind(asked);
    if (job == m_jobs.cend() || job->generation != generation)
        return;
    const QList<Waiter> waiters = job->waiters;
    m_jobs.erase(job);
    // Asked again, the layers start a job for the file as it is now.
    const bool current = Icons::sharedIcons().generation(asked.actionId) == generation;
    if (current && picture.isNull())
        m_uncached.insert(asked.actionId, generation);
    for (const Waiter& waiter : waiters) {
        if (!waiter.layer || m_lastAsked.value(waiter.layer) != asked)
            continue;
        m_lastAsked.remove(waiter.layer);
        const std::shared_ptr<const GridAction> action = waiter.action.lock();
        if (current && !picture.isNull() && action && action->aId() == asked.actionId && action->showsCachedIcon())
            action->shownIconFromCache(asked.side, picture);
        waiter.layer->update();
    }
    // What layers gone meanwhile asked is forgotten once nothing is awaited.
    if (m_jobs.isEmpty())
        m_lastAsked.clear();
}

void ShownIconQueue::startTurn()
{
    if (std::exchange(m_turnStarted, true))
        return;
    m_spent = 0ns;
    m_madeInTurn = 0;
    DelayScheduler::shared().schedule(0ms, this, [this] { nextTurn(); });
}

void ShownIconQueue::nextTurn()
{
    m_turnStarted = false;
    // Painted again, they ask anew: this turn's share goes to them first. Only as many as the last
    // share made: the paint of every waiting icon would cover the whole grid, labels and all, at each
    // turn, and a grid of a thousand icons takes far longer to paint than a turn should.
    const qsizetype asking = std::max(m_madeInTurn, qsizetype(1));
    qsizetype asked = 0;
    while (asked < asking && !m_waiting.isEmpty()) {
        const QPointer<Layer> layer = m_waiting.takeFirst();
        // One gone or hidden asks again when it is next painted.
        if (!layer || !layer->isVisible())
            continue;
        layer->update();
        ++asked;
    }
}
