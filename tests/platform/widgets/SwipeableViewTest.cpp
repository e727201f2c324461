#include "platform/widgets/SwipeableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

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

TEST(SwipeableView, PlainWheelsTurnNothing)
{
    SwipeableView view;
    QSignalSpy back(&view, &SwipeableView::swipedBack);
    QSignalSpy forward(&view, &SwipeableView::swipedForward);
    for (int notch = 0; notch < 3; ++notch)
        scroll(view, Qt::NoScrollPhase, {40, 0});
    EXPECT_EQ(back.count() + forward.count(), 0);
}

// Left and right stop at the view; up and down go on to whatever holds it.
TEST(SwipeableView, DropsTheLeftAndRightArrowKeys)
{
    QWidget holder;
    auto* view = new SwipeableView(&holder);
    for (const auto& [key, accepted] :
         {std::pair {Qt::Key_Left, true}, {Qt::Key_Right, true}, {Qt::Key_Up, false}, {Qt::Key_Down, false}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setAccepted(false);
        QApplication::sendEvent(view, &press);
        EXPECT_EQ(press.isAccepted(), accepted) << key;
    }
}

} // namespace
