/*
 * Checks showing and hiding a widget with and without a fade by looking at the opacity effect put
 * on it and the animation that belongs to that effect. The tests move the animation's time by hand
 * instead of waiting. The end of a fade is handled later through the event loop, which is why they
 * process events before checking the final state.
 */
#include "platform/widgets/WidgetHelpers.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QPropertyAnimation* runningFade(QWidget& widget)
{
    QGraphicsEffect* effect = widget.graphicsEffect();
    // The animation is looked up as a child of the effect, so it goes when the effect goes; null
    // means that no fade is under way.
    return effect ? effect->findChild<QPropertyAnimation*>() : nullptr;
}

// Runs the fade to its end without waiting for the animation clock.
void finishFade(QWidget& widget)
{
    QPropertyAnimation* animation = runningFade(widget);
    ASSERT_NE(animation, nullptr);
    // Jumping to the end finishes the animation, but the effect is removed only once events are
    // processed, hence the wait below.
    animation->setCurrentTime(animation->duration());
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.graphicsEffect() == nullptr; }));
}

struct FadeCase
{
    bool startHidden;
    bool hidden;
    // Opaque when fading out, transparent when fading in, so the first frame looks like the state
    // before the call.
    qreal startOpacity;
};

class SetHiddenWithFade : public testing::TestWithParam<FadeCase>
{
};

TEST_P(SetHiddenWithFade, ShowsFirstAndHidesLast)
{
    const FadeCase& c = GetParam();
    QWidget widget;
    widget.setVisible(!c.startHidden);

    WidgetHelpers::setHiddenWithFade(&widget, c.hidden, true);
    // Holds both ways: fading in, the widget is shown before it becomes opaque; fading out, it is
    // hidden only at the end.
    EXPECT_TRUE(widget.isVisible()) << "visible while the fade runs";
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), c.startOpacity);
    QPropertyAnimation* animation = runningFade(widget);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 500);
    EXPECT_EQ(animation->endValue().toReal(), c.hidden ? 0.0 : 1.0);

    finishFade(widget);
    EXPECT_EQ(widget.isHidden(), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Directions,
                         SetHiddenWithFade,
                         testing::Values(FadeCase {false, true, 1.0}, FadeCase {true, false, 0.0}));

TEST(WidgetHelpers, WithoutFadeChangesAtOnce)
{
    QWidget widget;
    widget.show();
    WidgetHelpers::setHiddenWithFade(&widget, true, false);
    EXPECT_TRUE(widget.isHidden());
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
    WidgetHelpers::setHiddenWithFade(&widget, false, false);
    EXPECT_TRUE(widget.isVisible());
}

TEST(WidgetHelpers, ANewFadeTakesOverFromTheOpacityReached)
{
    QWidget widget;
    widget.show();
    WidgetHelpers::setHiddenWithFade(&widget, true, true);
    // Half of the 500 ms. The opacity reached is read back rather than assumed to be 0.5, so the
    // test holds for any easing curve that is strictly between the ends here.
    runningFade(widget)->setCurrentTime(250);
    const qreal reached = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect())->opacity();
    ASSERT_GT(reached, 0.0);
    ASSERT_LT(reached, 1.0);

    WidgetHelpers::setHiddenWithFade(&widget, false, true);
    // Starting from 0 or 1 instead would make the widget jump visibly as the direction turns.
    EXPECT_EQ(qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect())->opacity(), reached);
    finishFade(widget);
    EXPECT_TRUE(widget.isVisible()) << "the abandoned fade-out must not hide the widget";
}

TEST(WidgetHelpers, AnInterruptedFadeOutDoesNotHideLater)
{
    QWidget widget;
    widget.show();
    WidgetHelpers::setHiddenWithFade(&widget, true, true);
    QPropertyAnimation* fadeOut = runningFade(widget);
    fadeOut->setCurrentTime(fadeOut->duration()); // its end is queued, not yet handled
    WidgetHelpers::setHiddenWithFade(&widget, false, false);
    // Delivers the queued end of the abandoned fade-out, which must no longer hide the widget.
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.isVisible());
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
}

TEST(WidgetHelpers, AWidgetWithItsOwnEffectChangesAtOnce)
{
    QWidget widget;
    widget.show();
    auto* blur = new QGraphicsBlurEffect;
    widget.setGraphicsEffect(blur);
    WidgetHelpers::setHiddenWithFade(&widget, true, true);
    EXPECT_TRUE(widget.isHidden());
    // A widget holds one graphics effect, and setting another deletes the first, so a fade here
    // would destroy the blur.
    EXPECT_EQ(widget.graphicsEffect(), blur);
}

} // namespace
