#pragma once

#include "grid/layers/AnimationClock.h"
#include "grid/layers/KeyedAnimator.h"

// A virtual animation clock with the keyed animator on it, installed as the shared animator while
// it lives: animations advance only when the test moves the clock on.
class ManualAnimationClock : public AnimationClock
{
public:
    ManualAnimationClock();

    std::chrono::milliseconds now() const override { return m_now; }
    void setTicking(bool ticking) override { m_ticking = ticking; }
    bool isTicking() const { return m_ticking; }

    // Moves the clock on and ticks once.
    void advance(std::chrono::milliseconds delay);

    KeyedAnimator& animator() { return m_animator; }

private:
    std::chrono::milliseconds m_now {0};
    bool m_ticking = false;
    KeyedAnimator m_animator;
    KeyedAnimator::Replacement m_installed;
};
