/*
 * Fades a widget through a temporary opacity effect placed on it. The effect is the only record of
 * a running fade: a later call finds it by its name, reads its opacity and removes it, and the
 * animation goes with it as its child.
 */
#include "WidgetHelpers.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace WidgetHelpers {

namespace {

constexpr int kFadeDurationMs = 500;
constexpr auto kFadeEffectName = "WidgetHelpersFade";

QGraphicsOpacityEffect* fadeEffect(QWidget* widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect && effect->objectName() == QLatin1String(kFadeEffectName) ? effect : nullptr;
}

} // namespace

void setHiddenWithFade(QWidget* widget, bool hidden, bool fade)
{
    if (!widget)
        return;

    QGraphicsOpacityEffect* previousFade = fadeEffect(widget);
    if (widget->graphicsEffect() && !previousFade) {
        widget->setHidden(hidden);
        return;
    }
    // Read before the effect is deleted. A fade-out interrupted at 0.3 turns into a fade-in from
    // 0.3 to 1.0, again over the full duration.
    const qreal startOpacity = previousFade ? previousFade->opacity() : (hidden ? 1.0 : 0.0);
    if (previousFade)
        widget->setGraphicsEffect(nullptr); // deletes it, stopping its animation without a finished()

    if (!fade) {
        widget->setHidden(hidden);
        return;
    }
    if (!hidden)
        widget->setHidden(false);

    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setObjectName(QLatin1String(kFadeEffectName));
    // Set before the effect is installed, so the first paint already has the starting opacity.
    effect->setOpacity(startOpacity);
    widget->setGraphicsEffect(effect);

    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(kFadeDurationMs);
    animation->setStartValue(startOpacity);
    animation->setEndValue(hidden ? 0.0 : 1.0);
    // Queued: removing the effect deletes the animation, which must not happen inside its own signal.
    QObject::connect(
        animation, &QAbstractAnimation::finished, widget,
        [widget, effect = QPointer<QGraphicsOpacityEffect>(effect), hidden] {
            // A newer call may have replaced the effect while this one was queued; the widget is
            // then the newer fade's to finish.
            if (!effect || widget->graphicsEffect() != effect)
                return;
            if (hidden)
                widget->hide();
            // Restores full opacity, so a fade-out hides the widget first.
            widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start();
}

} // namespace WidgetHelpers
