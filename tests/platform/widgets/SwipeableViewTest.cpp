#include "platform/widgets/SwipeableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void scroll(SwipeableView& view, Qt::ScrollPhase phase, QPoint pixels = {})
{
    const QPointF centre = QRectF(view.rect()).center();
    QWheelEvent event(centre, view.mapToGlobal(centre), pixels, pixels * 8, Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(&view, &event);
}

struct Swipe
{
    const char* name;
    // The deltas of one gesture, between its begin and its end.
    QList<QPoint> deltas;
    int back;
    int forward;
};

class SwipeableViewTest : public ::testing::TestWithParam<Swipe>
{
};

TEST_P(SwipeableViewTest, AGestureBeyondTenPixelsTurnsOnce)
{
    SwipeableView view;
    view.resize(400, 300);
    QSignalSpy back(&view, &SwipeableView::swipedBack);
    QSignalSpy forward(&view, &SwipeableView::swipedForward);
    scroll(view, Qt::ScrollBegin);
    for (const QPoint delta : GetParam().deltas)
        scroll(view, Qt::ScrollUpdate, delta);
    scroll(view, Qt::ScrollEnd);
    EXPECT_EQ(back.count(), GetParam().back);
    EXPECT_EQ(forward.count(), GetParam().forward);
    EXPECT_EQ(view.currentSum(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Swipes,
                         SwipeableViewTest,
                         ::testing::Values(Swipe {"EightRight", {{4, 0}, {4, 0}}, 0, 0},
                                           Swipe {"EightLeft", {{-8, 0}}, 0, 0},
                                           Swipe {"TwelveRight", {{6, 0}, {6, 0}}, 1, 0},
                                           Swipe {"TwelveLeft", {{-5, 1}, {-7, 0}}, 0, 1},
                                           Swipe {"MostlyVertical", {{12, 40}, {3, 30}}, 0, 0},
                                           Swipe {"OutAndBack", {{30, 0}, {-30, 0}}, 0, 0}),
                         [](const ::testing::TestParamInfo<Swipe>& info) { return info.param.name; });

struct WheelRun
{
    const char* name;
    // Wheel events without phases, as X11 sends a touchpad's or a mouse's scrolling: when each came
    // (milliseconds) and how far it went.
    QList<std::pair<quint64, QPoint>> events;
    int back;
    int forward;
};

class PhaselessWheelTest : public ::testing::TestWithParam<WheelRun>
{
};

// Each run of wheel events, until they pause or turn round, is one swipe, which turns as soon as it
// has gone beyond ten pixels.
TEST_P(PhaselessWheelTest, EachRunTurnsOnceWhenItHasGoneFarEnough)
{
    SwipeableView view;
    view.resize(400, 300);
    QSignalSpy back(&view, &SwipeableView::swipedBack);
    QSignalSpy forward(&view, &SwipeableView::swipedForward);
    for (const auto& [time, pixels] : GetParam().events) {
        const QPointF centre = QRectF(view.rect()).center();
        QWheelEvent event(centre, view.mapToGlobal(centre), pixels, pixels * 8, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(time);
        event.setAccepted(false);
        QApplication::sendEvent(&view, &event);
        // A mostly vertical wheel is left to whatever holds the view, to scroll it.
        EXPECT_EQ(event.isAccepted(), std::abs(pixels.x()) >= std::abs(pixels.y())) << time;
    }
    EXPECT_EQ(back.count(), GetParam().back);
    EXPECT_EQ(forward.count(), GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(
    Runs,
    PhaselessWheelTest,
    ::testing::Values(WheelRun {"OneMouseNotchLeft", {{1000, {15, 0}}}, 1, 0},
                      WheelRun {"OneMouseNotchRight", {{1000, {-15, 0}}}, 0, 1},
                      WheelRun {"ThreeQuickNotches", {{1000, {15, 0}}, {1040, {15, 0}}, {1080, {15, 0}}}, 1, 0},
                      WheelRun {"NotchesApart", {{1000, {-15, 0}}, {2000, {-15, 0}}}, 0, 2},
                      WheelRun {"TouchpadEight", {{1000, {2, 0}}, {1010, {3, 0}}, {1020, {3, 0}}}, 0, 0},
                      WheelRun {"TouchpadTwelve", {{1000, {-4, 0}}, {1010, {-4, 0}}, {1020, {-4, 0}}}, 0, 1},
                      WheelRun {"SlowTouchpad", {{1000, {6, 0}}, {1400, {6, 0}}}, 0, 0},
                      WheelRun {"TurningRound", {{1000, {15, 0}}, {1040, {-30, 0}}}, 1, 1},
                      WheelRun {"Vertical", {{1000, {0, 15}}, {1040, {2, 30}}}, 0, 0}),
    [](const ::testing::TestParamInfo<WheelRun>& info) { return info.param.name; });

// The arrow keys go on to whatever holds the view: the window it turns decides what they do.
TEST(SwipeableView, PassesTheArrowKeysOn)
{
    QWidget holder;
    auto* view = new SwipeableView(&holder);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setAccepted(false);
        QApplication::sendEvent(view, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
}

} // namespace
