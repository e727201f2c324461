#include "SwipeableView.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Beyond these a swipe turns; compared in double precision with a sum made in single precision.
constexpr double kBackThreshold = -0.01;
constexpr double kForwardThreshold = 0.01;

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
        m_currentSum = 0;
        m_scrollDeltaX = 0;
        m_scrollDeltaY = 0;
        break;
    case Qt::ScrollUpdate: {
        // Touchpads report pixels; a device that reports only wheel angles moves 1 pixel a degree.
        const QPointF delta
            = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8 : QPointF(event->pixelDelta());
        m_scrollDeltaX += float(delta.x());
        m_scrollDeltaY += float(delta.y());
        if (std::abs(m_scrollDeltaX) < std::abs(m_scrollDeltaY) && m_currentSum == 0)
            break;
        m_currentSum = m_scrollDeltaX == 0 ? 0 : m_scrollDeltaX / -1000.0f;
        break;
    }
    case Qt::ScrollEnd:
        if (m_currentSum < kBackThreshold)
            emit swipedBack();
        else if (m_currentSum >= kForwardThreshold)
            emit swipedForward();
        m_currentSum = 0;
        break;
    case Qt::NoScrollPhase:
    case Qt::ScrollMomentum:
        break;
    }
}

void SwipeableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
