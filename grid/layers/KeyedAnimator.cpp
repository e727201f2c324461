/*
 * Drives timed animations from a clock's ticks, keeping them in a map by target and key. start()
 * applies the first step and files the animation, advance() moves each one on at every tick and
 * retires those that are finished, and updateTicking() keeps the clock running just while the map
 * has entries. Progress is computed from the time since the start, not by counting ticks, so late
 * or lost ticks do not stretch an animation.
 */
#include "KeyedAnimator.h"

#include "grid/layers/AnimationClock.h"
#include "grid/layers/FrameClock.h"

#include <QPointF>

#include <algorithm>
#include <vector>

namespace {

// The share of its duration that has passed, 0 to 1.
qreal progressAfter(std::chrono::milliseconds elapsed, const KeyedAnimator::Animation& animation)
{
    // Avoids dividing by zero: an animation without a duration counts as finished.
    if (animation.duration.count() <= 0)
        return 1.0;
    return std::min(1.0, static_cast<qreal>(elapsed.count()) / static_cast<qreal>(animation.duration.count()));
}

} // namespace

KeyedAnimator::KeyedAnimator(AnimationClock* clock)
    : m_clock(clock)
{
    connect(m_clock, &AnimationClock::ticked, this, &KeyedAnimator::advance);
}

KeyedAnimator::~KeyedAnimator()
{
    m_clock->setTicking(false);
}

QEasingCurve KeyedAnimator::easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

std::unique_ptr<KeyedAnimator> KeyedAnimator::makeShared()
{
    auto clock = std::make_unique<FrameClock>();
    auto animator = std::make_unique<KeyedAnimator>(clock.get());
    // The destructor stops the clock in its body, before members are destroyed, so an owned clock
    // is still alive then.
    animator->m_ownedClock = std::move(clock);
    return animator;
}

void KeyedAnimator::start(QObject* target, const QString& key, Animation animation)
{
    constexpr std::chrono::milliseconds kNone {0};
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow. With a duration of 250 ms and a head start of 100, the start is dated 100 ms back and
    // the first step gets the eased value of 0.4.
    const std::chrono::milliseconds headStart
        = std::clamp(animation.headStart, kNone, std::max(kNone, animation.duration));
    Running running {target, std::move(animation), m_clock->now() - headStart};
    if (running.animation.step)
        running.animation.step(running.animation.easing.valueForProgress(progressAfter(headStart, running.animation)));
    // Overwriting the entry is what ends an earlier animation under this key: its completion is
    // dropped unrun. Even an animation of zero duration is filed, so its completion runs at the
    // next tick and not inside start().
    m_running.insert_or_assign(Key(target, key), std::move(running));
    updateTicking();
}

void KeyedAnimator::stop(QObject* target, const QString& key)
{
    m_running.erase(Key(target, key));
    updateTicking();
}

bool KeyedAnimator::isRunning(QObject* target, const QString& key) const
{
    const auto found = m_running.find(Key(target, key));
    // The entry of a destroyed target remains until the next tick, so its cleared pointer has to
    // be checked too.
    return found != m_running.end() && found->second.target;
}

void KeyedAnimator::advance()
{
    const std::chrono::milliseconds now = m_clock->now();
    // Steps and end steps may start or stop animations, so they run over a snapshot of the keys, and
    // each animation is looked up again (it may have been replaced meanwhile).
    std::vector<Key> keys;
    keys.reserve(m_running.size());
    for (const auto& [key, running] : m_running)
        keys.push_back(key);
    for (const Key& key : keys) {
        auto found = m_running.find(key);
        if (found == m_running.end())
            continue;
        // Dropped before any step is called, because the callbacks may hold a plain pointer to the
        // destroyed target.
        if (!found->second.target) {
            m_running.erase(found);
            continue;
        }
        const std::chrono::milliseconds startedAt = found->second.startedAt;
        const Animation& animation = found->second.animation;
        const qreal progress = progressAfter(now - startedAt, animation);
        if (progress < 1.0) {
            if (animation.step)
                animation.step(animation.easing.valueForProgress(progress));
            continue;
        }
        // Taken out of the map before its callbacks run: a completion may then start a new
        // animation under the same key without having it erased here, and isRunning() already
        // answers false.
        Animation finished = std::move(found->second.animation);
        m_running.erase(found);
        if (finished.step)
            finished.step(1.0);
        if (finished.completion)
            finished.completion();
    }
    updateTicking();
}

void KeyedAnimator::updateTicking()
{
    m_clock->setTicking(!m_running.empty());
}
