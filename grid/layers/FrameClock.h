#pragma once

#include "grid/layers/AnimationClock.h"

#include <QElapsedTimer>
#include <QTimer>

// The real animation clock: monotonic time, and a tick about every display frame.
class FrameClock : public AnimationClock
{
    Q_OBJECT

public:
    explicit FrameClock(QObject* parent = nullptr);

    std::chrono::milliseconds now() const override;
    void setTicking(bool ticking) override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};
