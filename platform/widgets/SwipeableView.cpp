#include "SwipeableView.h"

#include <QWheelEvent>

#include <cmath>

namespace {

// Beyond these a swipe turns; compared in double precision with a sum made in single precision.
constexpr double kBackThreshold = -0.01;
constexpr double kForwardThreshold = 0.01;
// A pause this long (in the events' own milliseconds) between wheel events without phases ends a
// swipe: a touchpad sends them far more often while the fingers move.
constexpr quint64 kPhaselessPause = 300;

} // namespace

SwipeableView::SwipeableView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SwipeableView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    switch (event->phase()) {
    case Qt::ScrollBegin:
        beginSwipe();
        break;
    case Qt::ScrollUpdate:
        if (!addToSwipe(*event))
            event->ignore();
        break;
    case Qt::ScrollEnd:
        endSwipe();
        break;
    case Qt::NoScrollPhase:
        if (!phaselessWheel(*event))
            event->ignore();
        break;
    case Qt::ScrollMomentum:
        break;
    }
}

void SwipeableView::beginSwipe()
{
    m_currentSum = 0;
    m_scrollDeltaX = 0;
    m_scrollDeltaY = 0;
}

bool SwipeableView::addToSwipe(const QWheelEvent& event)
{
    // Touchpads report pixels; a device that reports only wheel angles moves 1 pixel a degree.
    const QPointF delta = event.pixelDelta().isNull() ? QPointF(event.angleDelta()) / 8 : QPointF(event.pixelDelta());
    m_scrollDeltaX += float(delta.x());
    m_scrollDeltaY += float(delta.y());
    if (std::abs(m_scrollDeltaX) < std::abs(m_scrollDeltaY) && m_currentSum == 0)
        return false;
    m_currentSum = m_scrollDeltaX == 0 ? 0 : m_scrollDeltaX / -1000.0f;
    return true;
}

void SwipeableView::endSwipe()
{
    if (m_currentSum < kBackThreshold)
        emit swipedBack();
    else if (m_currentSum >= kForwardThreshold)
        emit swipedForward();
    m_currentSum = 0;
}

bool SwipeableView::phaselessWheel(const QWheelEvent& event)
{
    const bool paused = event.timestamp() - m_lastPhaselessTime > kPhaselessPause;
    m_lastPhaselessTime = event.timestamp();
    const float direction = float(event.angleDelta().x()) * m_scrollDeltaX;
    if (paused || (m_phaselessRunTurned && direction < 0)) {
        beginSwipe();
        m_phaselessRunTurned = false;
    }
    if (!addToSwipe(event))
        return false;
    if (!m_phaselessRunTurned && (m_currentSum < kBackThreshold || m_currentSum >= kForwardThreshold)) {
        m_phaselessRunTurned = true;
        endSwipe();
    }
    return true;
}
