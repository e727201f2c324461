/*
 * Drives keyed animations by hand and checks which progress values they report and whether their
 * end step runs. A test starts animations through the clock's animator, moves time with advance,
 * then reads what the recorders collected. An animation is identified by its target together with
 * its key, so starting another under the same pair replaces it. The clock is expected to stop
 * ticking once nothing is left to animate.
 */
#include "grid/layers/KeyedAnimator.h"

#include "ManualAnimationClock.h"

#include <QObject>

#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The callbacks capture this recorder's address, so it must stay alive and in place while its
// animation can still run.
struct Recorder
{
    QList<qreal> steps;
    int ends = 0;

    KeyedAnimator::Animation animation(std::chrono::milliseconds duration = 200ms)
    {
        // The linear curve makes progress equal elapsed time over duration: 100 ms of 200 gives
        // 0.5.
        return {duration, QEasingCurve::Linear, [this](qreal progress) { steps.append(progress); },
                [this] {
                    ++ends;
                }};
    }
};

TEST(KeyedAnimatorTest, anAnimationReplacedHalfwayNeverRunsItsEndStep)
{
    ManualAnimationClock clock;
    QObject target;
    Recorder first;
    Recorder second;

    clock.animator().start(&target, "opacity", first.animation());
    clock.advance(100ms);
    // Starting already reports 0.0, before the clock has moved.
    EXPECT_EQ(first.steps, (QList<qreal> {0.0, 0.5}));

    clock.animator().start(&target, "opacity", second.animation());
    clock.advance(100ms);
    clock.advance(100ms);
    // The second animation is complete after 200 ms; this extra advance shows that it reports no
    // further step and ends just once.
    clock.advance(100ms);

    EXPECT_EQ(first.steps, (QList<qreal> {0.0, 0.5}));
    EXPECT_EQ(first.ends, 0);
    EXPECT_EQ(second.steps, (QList<qreal> {0.0, 0.5, 1.0}));
    EXPECT_EQ(second.ends, 1);
    EXPECT_FALSE(clock.animator().isRunning(&target, "opacity"));
    EXPECT_FALSE(clock.isTicking());
}

TEST(KeyedAnimatorTest, anAnimationWithAHeadStartShowsThatFarInAtOnceAndEndsThatMuchSooner)
{
    ManualAnimationClock clock;
    QObject target;
    Recorder recorder;
    KeyedAnimator::Animation animation = recorder.animation();
    animation.headStart = 50ms;

    clock.animator().start(&target, "transform", std::move(animation));
    // 50 of 200 ms are already counted as elapsed, so the first step is 0.25 and the end comes
    // after another 150 ms.
    EXPECT_EQ(recorder.steps, (QList<qreal> {0.25}));
    clock.advance(50ms);
    clock.advance(100ms);

    EXPECT_EQ(recorder.steps, (QList<qreal> {0.25, 0.5, 1.0}));
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_FALSE(clock.isTicking());
}

TEST(KeyedAnimatorTest, animationsUnderOtherKeysOrTargetsRunSideBySide)
{
    ManualAnimationClock clock;
    QObject target;
    QObject other;
    Recorder opacity;
    Recorder transform;
    Recorder otherOpacity;

    clock.animator().start(&target, "opacity", opacity.animation());
    clock.animator().start(&target, "transform", transform.animation(100ms));
    clock.animator().start(&other, "opacity", otherOpacity.animation());
    EXPECT_TRUE(clock.isTicking());
    // One jump passes the end of the 100 ms animation and reaches that of the 200 ms ones; each
    // end step must still run once.
    clock.advance(200ms);

    EXPECT_EQ(opacity.ends, 1);
    EXPECT_EQ(transform.ends, 1);
    EXPECT_EQ(otherOpacity.ends, 1);
}

TEST(KeyedAnimatorTest, stoppingOrDestroyingTheTargetDropsTheEndStep)
{
    ManualAnimationClock clock;
    QObject target;
    auto doomed = std::make_unique<QObject>();
    Recorder stopped;
    Recorder dropped;

    clock.animator().start(&target, "frame", stopped.animation());
    clock.animator().start(doomed.get(), "frame", dropped.animation());
    clock.advance(50ms);
    clock.animator().stop(&target, "frame");
    doomed.reset();
    clock.advance(500ms);

    EXPECT_EQ(stopped.ends, 0);
    EXPECT_EQ(stopped.steps, (QList<qreal> {0.0, 0.25}));
    EXPECT_EQ(dropped.ends, 0);
    EXPECT_FALSE(clock.isTicking());
}

TEST(KeyedAnimatorTest, anEndStepMayStartTheNextAnimationUnderItsKey)
{
    ManualAnimationClock clock;
    QObject target;
    Recorder next;
    // The step callback is left empty, which the animator has to accept.
    clock.animator().start(&target, "frame", {100ms, QEasingCurve::Linear, {}, [&] {
                                                  clock.animator().start(&target, "frame", next.animation(100ms));
                                              }});
    clock.advance(100ms);
    // The finished animation must be cleared away without taking along the one its end step has
    // just started under the same key.
    EXPECT_TRUE(clock.animator().isRunning(&target, "frame"));
    clock.advance(100ms);
    EXPECT_EQ(next.ends, 1);
}

} // namespace
