#pragma once

#include <QLineEdit>
#include <QPointer>

class QSequentialAnimationGroup;

// A line edit that shakes sideways, the usual sign that what was typed is not accepted: five quick
// moves (left, right, left, right, back), 5 pixels to either side, 35 ms each with an ease-out curve.
class ShakingTextField : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kShakeDistance = 5;
    static constexpr int kStepMilliseconds = 35;

    explicit ShakingTextField(QWidget* parent = nullptr);

    // Starts the shake from where the field is now and returns at once. A shake still under way is
    // ended first, back at its own starting place.
    void shake();

signals:
    void shakeFinished();

private:
    QPointer<QSequentialAnimationGroup> m_shake;
    QPoint m_shakeOrigin;
};
