#include "ShownIconQueue.h"

#include "engine/timing/DelayScheduler.h"

#include <algorithm>

using namespace std::chrono_literals;

ShownIconQueue::ShownIconQueue(std::chrono::nanoseconds shareOfTurn)
    : m_shareOfTurn(shareOfTurn)
{
}

QImage ShownIconQueue::picture(Layer* layer, const GridAction& action, int side)
{
    if (action.hasShownIconAtHand(side)) {
        m_waiting.removeOne(layer);
        return action.shownIcon(side);
    }
    if (m_turnStarted && m_spent >= m_shareOfTurn) {
        if (!m_waiting.contains(layer))
            m_waiting.append(layer);
        return {};
    }
    startTurn();
    QElapsedTimer timer;
    timer.start();
    const QImage picture = action.shownIcon(side);
    m_spent += std::chrono::nanoseconds(timer.nsecsElapsed());
    ++m_madeInTurn;
    m_waiting.removeOne(layer);
    return picture;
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
