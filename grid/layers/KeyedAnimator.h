#pragma once

#include "platform/core/SharedInstance.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class AnimationClock;

// Runs the grid's animations, at most one per target and key: starting an animation under a key
// stops the one running under it without running its end steps (the new one takes over from where
// the old one left the layer). Progress comes from an AnimationClock, so tests run animations on a
// virtual clock. An animation whose target is destroyed is dropped.
class KeyedAnimator : public QObject, public SharedInstance<KeyedAnimator>
{
    Q_OBJECT

public:
    // The grid's ease-in-ease-out timing: slow at both ends, as a cubic Bezier curve.
    static QEasingCurve easeInEaseOut();

    struct Animation
    {
        std::chrono::milliseconds duration {250};
        QEasingCurve easing {easeInEaseOut()};
        // Called with the eased progress, 0 to 1, on every tick and with 1 at the end.
        std::function<void(qreal)> step;
        // The end steps: run once when the animation reaches its end, never when it is replaced or
        // stopped.
        std::function<void()> completion;
        // How far along the animation starts: its first step, applied at once, shows it that far in.
        std::chrono::milliseconds headStart {0};
    };

    // The animator does not own the clock.
    explicit KeyedAnimator(AnimationClock* clock);
    ~KeyedAnimator() override;

    // The shared animator runs on the frame clock.
    static std::unique_ptr<KeyedAnimator> makeShared();

    // Starts the animation and applies its first step (progress 0, or its head start's) at once.
    void start(QObject* target, const QString& key, Animation animation);
    // Stops the animation under the key where it stands, without its end steps.
    void stop(QObject* target, const QString& key);
    bool isRunning(QObject* target, const QString& key) const;

private:
    struct Running
    {
        QPointer<QObject> target;
        Animation animation;
        std::chrono::milliseconds startedAt;
    };
    using Key = std::pair<const QObject*, QString>;

    void advance();
    void updateTicking();

    AnimationClock* m_clock;
    std::unique_ptr<AnimationClock> m_ownedClock;
    std::map<Key, Running> m_running;
};
