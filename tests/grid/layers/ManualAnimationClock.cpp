/*
 * Adds each delay to virtual time and emits one tick, however long the delay.
 */
#include "ManualAnimationClock.h"

ManualAnimationClock::ManualAnimationClock()
    : m_animator(this)
    , m_installed(KeyedAnimator::replaceShared(m_animator))
{
}

void ManualAnimationClock::advance(std::chrono::milliseconds delay)
{
    m_now += delay;
    emit ticked();
}
