#pragma once

#include <QWidget>

// A view that turns a two-finger horizontal swipe on a touchpad into a move back or forward, as
// slides and pages turn: when the gesture ends, a total horizontal movement beyond about 10 pixels
// turns one way (a positive total goes back, a negative one forward). A mostly vertical gesture turns
// nothing, nothing scrolls by wheel, and the left and right arrow keys are dropped so that only the
// view's own controls and swipes move it. Plain mouse wheels, which report no gesture, do nothing.
class SwipeableView : public QWidget
{
    Q_OBJECT
public:
    explicit SwipeableView(QWidget* parent = nullptr);

    // The swipe so far, scaled as a fraction of 1000 pixels: 0 at rest.
    float currentSum() const { return m_currentSum; }

signals:
    void swipedBack();
    void swipedForward();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    float m_currentSum = 0;
    float m_scrollDeltaX = 0;
    float m_scrollDeltaY = 0;
};
