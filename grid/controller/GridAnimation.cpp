/*
 * Moves the layer between the closed look (scale 0.1, opacity 0) and the open one (scale and
 * opacity 1), through a keyed animation or by setting the end values at once. Both ways end in
 * animationDidStop, called by the animator or by finishAnimation after a delay. That method asks
 * the grid which state holds by then, so the caller must have updated the state before the end
 * steps run; GridController does so after openGrid or closeGrid returns.
 */
#include "GridAnimation.h"

#include "engine/timing/DelayScheduler.h"
#include "grid/layers/FrameClock.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/Layer.h"
#include "platform/os/UserDefaults.h"

#include <QGuiApplication>

namespace {

// One key for both properties: they always move together, so one replaces both.
const QString kAnimationKey = QStringLiteral("transform");

// Asking for the modifiers is a round trip to the X server: at the normal pace Shift changes nothing,
// and the hot key's opening goes without it.
bool isShiftKeyDown(GridAnimationPace pace)
{
    return pace != GridAnimationPace::Normal && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

std::chrono::milliseconds
GridAnimation::duration(bool opening, bool shiftHeld, bool disableSlowAnimation, bool activatedViaServices)
{
    // Any one of these conditions gives 200 ms. With Shift held and slowing allowed, a grid opened
    // by a Services request opens in 1200 ms but closes in 200 ms.
    if (!shiftHeld || disableSlowAnimation || (!opening && activatedViaServices))
        return kDuration;
    return kSlowDuration;
}

GridAnimation::GridAnimation(Grid& grid, Layer* mainLayer, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_mainLayer(mainLayer)
{
}

void GridAnimation::setup()
{
    // GridController schedules this a turn after a build, and an opening may have begun by then:
    // resetting the layer would make the opening grid vanish.
    if (m_grid.isOpeningBegun() || !m_mainLayer)
        return;
    KeyedAnimator::shared().stop(m_mainLayer, kAnimationKey);
    setLayerState(kClosedScale, 0);
    m_mainLayer->setHidden(true);
    m_grid.orderGridWindowOut();
}

void GridAnimation::openGrid(GridAnimationPace pace)
{
    if (!m_mainLayer)
        return;
    const std::chrono::milliseconds d
        = duration(true, isShiftKeyDown(pace), pace == GridAnimationPace::Normal, m_grid.activatedViaServices());
    m_mainLayer->setHidden(false);
    if (animates()) {
        KeyedAnimator::shared().stop(m_mainLayer, kAnimationKey);
        // Only the scale is reset; the opacity stays, so an opening that overtakes a closing fades
        // in from what is shown.
        m_mainLayer->setScale(kClosedScale);
        // The closed state is invisible: the window shows the opening's first frame at once, instead of
        // a frame of nothing.
        addAnimation(kOpenScale, 1, d, FrameClock::kFrameInterval);
        return;
    }
    // A running animation has to stop first, or its next step would overwrite the values set here.
    KeyedAnimator::shared().stop(m_mainLayer, kAnimationKey);
    setLayerState(kOpenScale, 1);
    DelayScheduler::shared().schedule(kUnanimatedEndDelay, this, [this] { finishAnimation(); });
}

void GridAnimation::closeGrid(GridAnimationPace pace)
{
    if (!m_mainLayer)
        return;
    const std::chrono::milliseconds d
        = duration(false, isShiftKeyDown(pace), pace == GridAnimationPace::Normal, m_grid.activatedViaServices());
    m_mainLayer->setHidden(false);
    if (animates()) {
        addAnimation(kClosedScale, 0, d);
        return;
    }
    KeyedAnimator::shared().stop(m_mainLayer, kAnimationKey);
    setLayerState(kClosedScale, 0);
    m_mainLayer->setHidden(true);
    DelayScheduler::shared().schedule(kUnanimatedEndDelay, this, [this] { finishAnimation(); });
}

bool GridAnimation::animates() const
{
    return UserDefaults::standardUserDefaults().boolForKey(kAnimateGridKey) && !m_grid.resizingFromSlider();
}

void GridAnimation::addAnimation(qreal scale,
                                 qreal opacity,
                                 std::chrono::milliseconds duration,
                                 std::chrono::milliseconds headStart)
{
    // From what the layer shows now, so a closing that interrupts an opening shrinks from there.
    const qreal fromScale = m_mainLayer->scale();
    const qreal fromOpacity = m_mainLayer->opacity();
    KeyedAnimator::Animation animation;
    animation.duration = duration;
    animation.easing = QEasingCurve::InOutQuad;
    animation.headStart = headStart;
    // Blends from the start values: an opening from scale 0.1 is at 0.1 + 0.9 * 0.5 = 0.55 when
    // the progress is 0.5. The captured QPointer turns null if a rebuild deletes the layer
    // meanwhile.
    animation.step = [layer = m_mainLayer, fromScale, fromOpacity, scale, opacity](qreal progress) {
        if (!layer)
            return;
        layer->setScale(fromScale + (scale - fromScale) * progress);
        layer->setOpacity(fromOpacity + (opacity - fromOpacity) * progress);
    };
    animation.completion = [guard = QPointer<GridAnimation>(this)] {
        if (guard)
            guard->animationDidStop();
    };
    KeyedAnimator::shared().start(m_mainLayer, kAnimationKey, std::move(animation));
}

void GridAnimation::setLayerState(qreal scale, qreal opacity)
{
    m_mainLayer->setScale(scale);
    m_mainLayer->setOpacity(opacity);
}

void GridAnimation::animationDidStop()
{
    if (m_grid.isOpeningBegun()) {
        m_grid.enterOrExitGridEditModeByOptionKey();
        emit openingEnded();
        return;
    }
    // Hidden before the grid's own steps: during a drag out of a stack GridController keeps the
    // window up, and it should show nothing.
    if (m_mainLayer)
        m_mainLayer->setHidden(true);
    m_grid.closingAnimationEnded();
    emit closingEnded();
}

void GridAnimation::finishAnimation()
{
    animationDidStop();
    if (m_mainLayer)
        m_mainLayer->setHidden(false);
}
