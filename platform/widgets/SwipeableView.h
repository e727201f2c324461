#pragma once

#include <QWidget>

// A view that turns a horizontal swipe into a move back or forward, as slides and pages turn: when
// the swipe ends, a total horizontal movement beyond about 10 pixels turns one way (a positive total
// goes back, a negative one forward). A touchpad's two-finger gesture is one swipe from its start to
// its end. On X11 a touchpad's or a mouse's horizontal scrolling comes as wheel events without
// gesture phases: each run of them, until they pause or change direction, is one swipe, which turns
// as soon as it has gone far enough. A mostly vertical movement turns nothing and is left to the
// view's parents, which may scroll it.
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

private:
    void beginSwipe();
    // False for a mostly vertical movement that has not become a swipe.
    bool addToSwipe(const QWheelEvent& event);
    void endSwipe();
    // False for a mostly vertical movement, which is the parents' to use.
    bool phaselessWheel(const QWheelEvent& event);

    float m_currentSum = 0;
    float m_scrollDeltaX = 0;
    float m_scrollDeltaY = 0;
    // For wheel events without phases: when the last came, and whether this run has turned already.
    quint64 m_lastPhaselessTime = 0;
    bool m_phaselessRunTurned = false;
};
