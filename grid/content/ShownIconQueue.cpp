#include "ShownIconQueue.h"

#include "engine/timing/DelayScheduler.h"

using namespace std::chrono_literals;

ShownIconQueue::ShownIconQueue(std::chrono::nanoseconds shareOfTurn)
    : m_shareOfTurn(shareOfTurn)
{
}

QImage ShownIconQueue::picture(Layer* layer, const GridAction& action, int side)
{
    if (action.hasShownIconAtHand(side))
        return action.shownIcon(side);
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
    return picture;
}

void ShownIconQueue::startTurn()
{
    if (std::exchange(m_turnStarted, true))
        return;
    m_spent = 0ns;
    DelayScheduler::shared().schedule(0ms, this, [this] { nextTurn(); });
}

void ShownIconQueue::nextTurn()
{
    m_turnStarted = false;
    // Painted again, they ask anew: this turn's share goes to them first.
    for (const QPointer<Layer>& layer : std::exchange(m_waiting, {})) {
        if (layer)
            layer->update();
    }
}
