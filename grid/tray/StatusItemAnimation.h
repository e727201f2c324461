#pragma once

#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <functional>

enum class StatusItemAnimationKind : qint64 {
    None = 0,
    ProgressBar = 1,
    Success = 2,
    Fail = 3,
    Indeterminate = 4,
};

// What the tray item shows while tasks run: the progress bar, the stripes, the success or failure
// image rising into the tray and the arrow coming back. It reacts to the task notifications only and
// ticks through the shared DelayScheduler, so tests drive it on a virtual clock. It draws nothing: it
// calls the change handler whenever the picture must be drawn again.
class StatusItemAnimation : public QObject
{
public:
    using ChangeHandler = std::function<void()>;
    // True when the task list has rows and none of them knows its progress.
    using IndeterminateQuery = std::function<bool()>;

    explicit StatusItemAnimation(ChangeHandler changed, QObject* parent = nullptr);
    void setIndeterminateQuery(IndeterminateQuery query) { m_onlyIndeterminateTasks = std::move(query); }

    StatusItemAnimationKind currentAnimation() const { return m_currentAnimation; }
    StatusItemAnimationKind nextAnimation() const { return m_nextAnimation; }
    double currentAnimationValue() const { return m_currentAnimationValue; }
    double targetAnimationValue() const { return m_targetAnimationValue; }
    bool showProgressBarAnimation() const { return m_showProgressBarAnimation; }
    bool showIndeterminateProgressBarAnimation() const { return m_showIndeterminateProgressBarAnimation; }
    bool animatingShowArrow() const { return m_animatingShowArrow; }
    bool ignoreProgressUpdates() const { return m_ignoreProgressUpdates; }
    bool isTimerRunning() const { return m_timerRunning; }

    void updateProgress(const QVariantMap& userInfo);
    void updateDeterminate();
    void taskCompleted(const QVariantMap& userInfo);
    void tasksCleanup();
    void advanceAnimation();

private:
    void showExitStatusAnimation();
    void showArrow();
    void animationFinished(StatusItemAnimationKind kind);
    void startAnimation();
    void stopAnimation();
    void scheduleTick(quint64 generation);

    ChangeHandler m_changed;
    IndeterminateQuery m_onlyIndeterminateTasks;
    double m_targetAnimationValue = 0;
    double m_currentAnimationValue = 0;
    qint64 m_animationStep = 0;
    bool m_ignoreProgressUpdates = false;
    bool m_showProgressBarAnimation = false;
    bool m_showIndeterminateProgressBarAnimation = false;
    bool m_animatingShowArrow = false;
    bool m_waitingForProgressMax = false;
    StatusItemAnimationKind m_currentAnimation = StatusItemAnimationKind::None;
    StatusItemAnimationKind m_nextAnimation = StatusItemAnimationKind::None;
    bool m_timerRunning = false;
    // A restarted or stopped timer leaves ticks of the old one queued; they carry an older generation.
    quint64 m_timerGeneration = 0;
    std::chrono::milliseconds m_tickInterval {0};
};
