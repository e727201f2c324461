/*
 * Shakes the field by animating its own position through a chain of short steps, each starting
 * where the one before ended.
 */
#include "ShakingTextField.h"

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

ShakingTextField::ShakingTextField(QWidget* parent)
    : QLineEdit(parent)
{
}

void ShakingTextField::shake()
{
    if (m_shake) {
        m_shake->stop();
        delete m_shake;
        // Without this the new shake would take a half-way position as its origin, and the field
        // would drift.
        move(m_shakeOrigin);
    }
    m_shakeOrigin = pos();
    auto* group = new QSequentialAnimationGroup(this);
    QPoint from = m_shakeOrigin;
    for (const int offset : {-kShakeDistance, kShakeDistance, -kShakeDistance, kShakeDistance, 0}) {
        // From x = 20 the steps end at 15, 25, 15, 25 and 20.
        const QPoint to(m_shakeOrigin.x() + offset, m_shakeOrigin.y());
        auto* step = new QPropertyAnimation(this, "pos", group);
        step->setDuration(kStepMilliseconds);
        step->setEasingCurve(QEasingCurve::OutQuad);
        step->setStartValue(from);
        step->setEndValue(to);
        group->addAnimation(step);
        from = to;
    }
    connect(group, &QSequentialAnimationGroup::finished, this, &ShakingTextField::shakeFinished);
    m_shake = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
