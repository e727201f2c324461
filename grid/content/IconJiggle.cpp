/*
 * Runs two endless linear animations on the icon, one for the tilt and one for the shake, and
 * applies each step to the icon and its followers. A step turns the loop's phase into a swing
 * between 0 and 1, and the swing into an angle or an offset.
 */
#include "IconJiggle.h"

#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/Layer.h"

#include <QTransform>

#include <cmath>
#include <functional>

namespace {

// Back and forth: one loop is two swings.
constexpr std::chrono::milliseconds kLoopDuration = 2 * IconJiggle::kSwingDuration;

// 0 at the start of a loop, 1 half way, 0 again at its end.
qreal triangle(qreal phase)
{
    // Phases past 1 wrap round: 1.25 becomes 0.25 and gives 0.5, while 0.75 gives 0.5 on the way
    // back.
    const qreal inLoop = phase - std::floor(phase);
    return inLoop < 0.5 ? 2 * inLoop : 2 - 2 * inLoop;
}

void forEachLayer(Layer* icon, const QList<QPointer<Layer>>& followers, const std::function<void(Layer*)>& apply)
{
    apply(icon);
    for (const QPointer<Layer>& follower : followers) {
        // A follower may be deleted while the loop still holds it.
        if (follower)
            apply(follower);
    }
}

// Loops for as long as nothing stops it: each loop's end starts the next one.
void loop(Layer* icon, const QString& key, qreal phaseOffset, std::function<void(qreal)> step)
{
    KeyedAnimator::Animation animation;
    animation.duration = kLoopDuration;
    animation.easing = QEasingCurve(QEasingCurve::Linear);
    animation.step = [step, phaseOffset](qreal progress) {
        step(triangle(progress + phaseOffset));
    };
    animation.completion = [icon, key, phaseOffset, step] {
        loop(icon, key, phaseOffset, step);
    };
    KeyedAnimator::shared().start(icon, key, std::move(animation));
}

} // namespace

void IconJiggle::start(Layer* icon, const QList<QPointer<Layer>>& followers, const Motion& motion)
{
    const qreal amplitude = motion.amplitude;
    // An offset of 50 ms in the 200 ms loop is phase 0.25, so the swing starts at 0.5 and the
    // angle at 0.
    const qreal rotationPhase = qreal(motion.rotationOffset.count()) / qreal(kLoopDuration.count());
    loop(icon, kRotationKey, rotationPhase, [icon, followers, amplitude](qreal swing) {
        const qreal angle = -amplitude + 2 * amplitude * swing;
        forEachLayer(icon, followers, [angle](Layer* layer) { layer->setRotation(angle); });
    });
    // Qt's y grows downwards: (+0.5, +0.5) y up is (+0.5, -0.5) here.
    const QPointF from = motion.shakeForward ? QPointF(kShake, -kShake) : QPointF(-kShake, kShake);
    loop(icon, kPositionKey, 0, [icon, followers, from](qreal swing) {
        const QPointF offset = from - 2 * from * swing;
        forEachLayer(icon, followers, [offset](Layer* layer) {
            // The shake goes into the transform, so the layer's pos() is left alone.
            layer->setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
        });
    });
}

void IconJiggle::stop(Layer* icon, const QList<QPointer<Layer>>& followers)
{
    // Both loops end before the reset, as a later step would tilt or shift the layers again.
    KeyedAnimator::shared().stop(icon, kRotationKey);
    KeyedAnimator::shared().stop(icon, kPositionKey);
    forEachLayer(icon, followers, [](Layer* layer) {
        layer->setRotation(0);
        layer->setTransform(QTransform());
    });
}
