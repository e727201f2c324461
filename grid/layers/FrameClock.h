#pragma once

#include "grid/layers/AnimationClock.h"

#include <QElapsedTimer>
#include <QTimer>

// The real animation clock: monotonic time, and a tick about every display frame.
class FrameClock : public AnimationClock
{
    Q_OBJECT

public:
    // About one display frame.
    static constexpr std::chrono::milliseconds kFrameInterval {16};

    explicit FrameClock(QObject* parent = nullptr);

    std::chrono::milliseconds now() const override;
    void setTicking(bool ticking) override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
};
