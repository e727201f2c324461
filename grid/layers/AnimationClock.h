#pragma once

#include <QObject>

#include <chrono>

// The time source of the keyed animator: what time it is, and a tick whenever running animations
// should advance. Tests drive a clock of their own instead of the frame timer.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::chrono::milliseconds now() const = 0;
    // Ticks are wanted only while some animation runs.
    virtual void setTicking(bool ticking) = 0;

signals:
    void ticked();
};
