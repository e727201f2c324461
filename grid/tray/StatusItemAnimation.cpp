/*
 * Turns task notifications into a chain of timed phases. Handlers set a kind, a target and a step;
 * startAnimation then ticks advanceAnimation until the value reaches the target, and
 * animationFinished picks what follows. After a completion a bar fills to 100, the exit image
 * rises, the arrow returns, and the stripes resume if the query allows. Two flags,
 * m_ignoreProgressUpdates and m_animatingShowArrow, keep progress updates from breaking into that
 * chain.
 */
#include "StatusItemAnimation.h"

#include "engine/NotificationNames.h"
#include "engine/task/TaskStatusController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"

#include <cmath>

using namespace std::chrono_literals;

namespace {

// The value runs from 0 to 11 while the exit image rises and from 11 to 22 while the arrow
// returns. The renderer tests for a target of 11, so the two must agree.
constexpr double exitRiseTop = 11;
constexpr double arrowReturnTop = 22;

} // namespace

StatusItemAnimation::StatusItemAnimation(ChangeHandler changed, QObject* parent)
    : QObject(parent)
    , m_changed(std::move(changed))
    , m_onlyIndeterminateTasks([] {
        const TaskStatusController& tasks = TaskStatusController::sharedTaskStatusController();
        return tasks.hasTasks() && !tasks.hasDeterminateTasks();
    })
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kTasksOverallProgressUpdated,
                       [this](const QString&, const QVariantMap& userInfo) { updateProgress(userInfo); });
    center.addObserver(this, NotificationNames::kTasksStatusItemAnimationAdvance,
                       [this](const QString&, const QVariantMap&) { advanceAnimation(); });
    center.addObserver(this, NotificationNames::kTasksDeterminateUpdated,
                       [this](const QString&, const QVariantMap&) { updateDeterminate(); });
    center.addObserver(this, NotificationNames::kTaskShowExitStatus,
                       [this](const QString&, const QVariantMap& userInfo) { taskCompleted(userInfo); });
    center.addObserver(this, NotificationNames::kAllTasksCompleted,
                       [this](const QString&, const QVariantMap&) { tasksCleanup(); });
}

void StatusItemAnimation::updateProgress(const QVariantMap& userInfo)
{
    if (m_ignoreProgressUpdates || m_animatingShowArrow)
        return;
    m_showProgressBarAnimation = true;
    m_showIndeterminateProgressBarAnimation = false;
    m_targetAnimationValue = userInfo.value(QStringLiteral("progress")).toDouble();
    // A bar already at 100 starts over from 0 instead of running backwards to the new value.
    if (m_currentAnimationValue < 100)
        m_currentAnimation = StatusItemAnimationKind::ProgressBar;
    else
        m_currentAnimationValue = 0;
    // From 0 to 50 the bar takes 12 ticks to reach 48, and the 13th lands on 50.
    m_animationStep = 4;
    startAnimation();
    m_changed();
}

void StatusItemAnimation::updateDeterminate()
{
    if (m_ignoreProgressUpdates || m_animatingShowArrow)
        return;
    if (m_onlyIndeterminateTasks()) {
        m_showIndeterminateProgressBarAnimation = true;
        m_currentAnimationValue = 0;
        m_targetAnimationValue = exitRiseTop;
        m_animationStep = 1;
        m_currentAnimation = StatusItemAnimationKind::Indeterminate;
        m_showProgressBarAnimation = false;
        startAnimation();
    }
    m_changed();
}

void StatusItemAnimation::taskCompleted(const QVariantMap& userInfo)
{
    if (m_ignoreProgressUpdates)
        return;
    m_nextAnimation = userInfo.value(QStringLiteral("success")).toBool() ? StatusItemAnimationKind::Success
                                                                         : StatusItemAnimationKind::Fail;
    // A bar short of 100 is filled first, with updates ignored, and animationFinished then brings
    // the exit image. Otherwise the image is scheduled from here.
    if (m_showProgressBarAnimation && m_currentAnimationValue < 100) {
        m_ignoreProgressUpdates = true;
        m_waitingForProgressMax = true;
        m_animatingShowArrow = false;
        m_targetAnimationValue = 100;
        m_animationStep = 4;
        m_currentAnimation = StatusItemAnimationKind::ProgressBar;
        startAnimation();
        return;
    }
    if (!m_timerRunning) {
        m_currentAnimationValue = 100;
        showExitStatusAnimation();
    }
    if (m_currentAnimation == StatusItemAnimationKind::Indeterminate)
        showExitStatusAnimation();
}

void StatusItemAnimation::tasksCleanup()
{
    m_ignoreProgressUpdates = false;
}

void StatusItemAnimation::advanceAnimation()
{
    // Within one step of the target the value snaps to it, so it cannot swing round a target the
    // step does not divide: a step of 2 gives 0, 2 and so on to 10, then 11.
    if (std::abs(m_targetAnimationValue - m_currentAnimationValue) <= double(m_animationStep)) {
        m_currentAnimationValue = m_targetAnimationValue;
        // Stopped before animationFinished, which may start the next phase; stopping afterwards
        // would end that one.
        stopAnimation();
        animationFinished(m_currentAnimation);
    } else if (m_currentAnimationValue > m_targetAnimationValue) {
        m_currentAnimationValue -= double(m_animationStep);
    } else {
        m_currentAnimationValue += double(m_animationStep);
    }
    m_changed();
}

void StatusItemAnimation::showExitStatusAnimation()
{
    // m_nextAnimation is read when the delay ends, not when it starts.
    DelayScheduler::shared().schedule(300ms, this, [this] {
        m_currentAnimation = m_nextAnimation;
        m_currentAnimationValue = 0;
        m_targetAnimationValue = exitRiseTop;
        m_animationStep = 2;
        startAnimation();
    });
}

void StatusItemAnimation::showArrow()
{
    // taskCompleted may have cleared the flag during the 500 ms wait to fill a bar, whose value
    // the arrow must not take over.
    if (!m_animatingShowArrow)
        return;
    m_currentAnimationValue = exitRiseTop;
    m_targetAnimationValue = arrowReturnTop;
    m_animationStep = 2;
    startAnimation();
}

void StatusItemAnimation::animationFinished(StatusItemAnimationKind kind)
{
    // Tested before the kind, which is still Success or Fail while the arrow returns: the switch
    // would schedule the arrow again without end.
    if (m_animatingShowArrow) {
        m_ignoreProgressUpdates = false;
        m_animatingShowArrow = false;
        m_showProgressBarAnimation = false;
        m_showIndeterminateProgressBarAnimation = false;
        m_waitingForProgressMax = false;
        m_currentAnimationValue = 0;
        stopAnimation();
        // Comes last because it returns early while either flag cleared above is set.
        updateDeterminate();
        return;
    }
    switch (kind) {
    case StatusItemAnimationKind::ProgressBar:
        // A plain update that reaches 100 stops here; the exit image needs a completion too.
        if (m_currentAnimationValue >= 100 && m_waitingForProgressMax) {
            showExitStatusAnimation();
            m_waitingForProgressMax = false;
        }
        break;
    case StatusItemAnimationKind::Success:
    case StatusItemAnimationKind::Fail:
        m_animatingShowArrow = true;
        DelayScheduler::shared().schedule(500ms, this, [this] { showArrow(); });
        break;
    case StatusItemAnimationKind::Indeterminate:
        // Reset before the change handler runs, so 11 is not drawn: the values 0 to 10 make one
        // loop of 11 ticks, 440 ms.
        m_currentAnimationValue = 0;
        m_targetAnimationValue = exitRiseTop;
        m_animationStep = 1;
        m_currentAnimation = StatusItemAnimationKind::Indeterminate;
        startAnimation();
        break;
    case StatusItemAnimationKind::None:
        break;
    }
}

void StatusItemAnimation::startAnimation()
{
    // Outdates ticks already queued; otherwise two chains would run at once and double the speed.
    stopAnimation();
    m_timerRunning = true;
    m_tickInterval = m_currentAnimation == StatusItemAnimationKind::Indeterminate ? 40ms : 20ms;
    scheduleTick(m_timerGeneration);
}

void StatusItemAnimation::stopAnimation()
{
    m_timerRunning = false;
    ++m_timerGeneration;
}

void StatusItemAnimation::scheduleTick(quint64 generation)
{
    DelayScheduler::shared().schedule(m_tickInterval, this, [this, generation] {
        if (generation != m_timerGeneration)
            return;
        // A repeating timer: the next tick is due one interval after this one, whatever the tick does.
        scheduleTick(generation);
        // May stop or restart the timer, which outdates the tick just queued.
        advanceAnimation();
    });
}
