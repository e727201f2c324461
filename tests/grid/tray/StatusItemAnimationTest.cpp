#include "grid/tray/StatusItemAnimation.h"

#include "engine/task/TaskStatus.h"
#include "engine/task/TaskStatusController.h"
#include "platform/core/NotificationCenter.h"
#include "support/ManualScheduler.h"

#include <QImage>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = StatusItemAnimationKind;

struct Frame
{
    std::chrono::milliseconds at;
    Kind kind;
    double value;

    bool operator==(const Frame&) const = default;
};

void PrintTo(const Frame& frame, std::ostream* os)
{
    *os << "{" << frame.at.count() << "ms, kind " << qint64(frame.kind) << ", " << frame.value << "}";
}

// The animation as the engine drives it: notifications posted on the default centre, ticks on the
// virtual clock, every redraw recorded with its time, kind and value.
class StatusItemAnimationTest : public ::testing::Test
{
protected:
    StatusItemAnimationTest()
        : m_animation([this] {
            m_frames.push_back({m_clock.now(), m_animation.currentAnimation(), m_animation.currentAnimationValue()});
        })
    {
    }
    // Rows a test left behind would count as running tasks in the next one.
    ~StatusItemAnimationTest() override { TaskStatusController::resetShared(); }

    static void post(const char* name, const QVariantMap& userInfo = {})
    {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(name), userInfo);
    }
    static void postProgress(double progress) { post("QBTasksOverallProgressUpdated", {{"progress", progress}}); }
    static void postExitStatus(bool success) { post("QBTaskShowExitStatus", {{"success", success}}); }

    // Runs the clock until the animation has nothing left to do, and hands over what it drew.
    std::vector<Frame> runToEnd()
    {
        while (m_clock.fireNext()) { }
        return takeFrames();
    }
    std::vector<Frame> takeFrames() { return std::exchange(m_frames, {}); }

    // The frames of a run of ticks `interval` apart from `start`, one per value.
    static std::vector<Frame> ticks(std::chrono::milliseconds start,
                                    std::chrono::milliseconds interval,
                                    Kind kind,
                                    const std::vector<double>& values)
    {
        std::vector<Frame> frames;
        for (std::size_t i = 0; i < values.size(); ++i)
            frames.push_back({start + interval * qint64(i + 1), kind, values[i]});
        return frames;
    }
    static std::vector<double> range(double from, double to, double step)
    {
        std::vector<double> values;
        for (double value = from; value <= to; value += step)
            values.push_back(value);
        return values;
    }
    static void append(std::vector<Frame>& frames, const std::vector<Frame>& more)
    {
        frames.insert(frames.end(), more.begin(), more.end());
    }

    // The exit animation that starts `start`: 0.3 s wait, the image rises, 0.5 s wait, the arrow returns.
    static std::vector<Frame> exitAnimation(std::chrono::milliseconds start, Kind kind)
    {
        const std::chrono::milliseconds riseStart = start + 300ms;
        std::vector<Frame> frames = ticks(riseStart, 20ms, kind, {2, 4, 6, 8, 10, 11});
        // The reset draws in place of the arrow's last value, 22, and its check for stripes asks for
        // one more drawing.
        append(frames, ticks(riseStart + 120ms + 500ms, 20ms, kind, {13, 15, 17, 19, 21, 0}));
        frames.push_back(frames.back());
        return frames;
    }

    void expectIdle() const
    {
        EXPECT_FALSE(m_animation.isTimerRunning());
        EXPECT_FALSE(m_clock.hasPending());
        EXPECT_FALSE(m_animation.showProgressBarAnimation());
        EXPECT_FALSE(m_animation.showIndeterminateProgressBarAnimation());
        EXPECT_FALSE(m_animation.animatingShowArrow());
        EXPECT_FALSE(m_animation.ignoreProgressUpdates());
        EXPECT_EQ(m_animation.currentAnimationValue(), 0);
    }

    std::shared_ptr<TaskStatus> addTask(bool indeterminate)
    {
        std::shared_ptr<TaskStatus> row = TaskStatusController::shared().newTaskWithIcon(QImage());
        row->setIndeterminate(indeterminate);
        return row;
    }

    ManualScheduler m_clock;
    std::vector<Frame> m_frames;
    StatusItemAnimation m_animation;
};

struct ExitCase
{
    const char* name;
    std::optional<double> progress;
    bool success;
    Kind exitKind;
};

class StatusItemExitTest : public StatusItemAnimationTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(StatusItemExitTest, BarRunsToFullThenTheExitImageRisesAndTheArrowReturns)
{
    const ExitCase& c = GetParam();
    std::vector<Frame> expected;
    std::chrono::milliseconds exitStart = 0ms;
    if (c.progress) {
        postProgress(*c.progress);
        // The update itself marks the item for display before the first tick.
        expected = {{0ms, Kind::ProgressBar, 0}};
        append(expected, ticks(0ms, 20ms, Kind::ProgressBar, range(4, *c.progress - 1, 4)));
        expected.push_back({expected.back().at + 20ms, Kind::ProgressBar, *c.progress});
        ASSERT_EQ(runToEnd(), expected);
        EXPECT_EQ(m_animation.currentAnimationValue(), *c.progress);

        const std::chrono::milliseconds ended = m_clock.now();
        postExitStatus(c.success);
        expected = ticks(ended, 20ms, Kind::ProgressBar, range(*c.progress + 4, 99, 4));
        expected.push_back({expected.back().at + 20ms, Kind::ProgressBar, 100});
        exitStart = expected.back().at;
    } else {
        // Without a bar the item jumps to full and only the exit animation plays.
        postExitStatus(c.success);
    }
    append(expected, exitAnimation(exitStart, c.exitKind));
    EXPECT_EQ(runToEnd(), expected);
    expectIdle();
    EXPECT_EQ(m_animation.currentAnimation(), c.exitKind);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusItemExitTest,
                         ::testing::Values(ExitCase {"ProgressThenSuccess", 50, true, Kind::Success},
                                           ExitCase {"ProgressThenFailure", 50, false, Kind::Fail},
                                           ExitCase {"FailureWithoutProgress", std::nullopt, false, Kind::Fail},
                                           ExitCase {"SuccessWithoutProgress", std::nullopt, true, Kind::Success}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(StatusItemAnimationTest, StripesLoopWhileOnlyIndeterminateTasksRunAndNeverDrawTheirEnd)
{
    const std::shared_ptr<TaskStatus> row = addTask(true);
    post("QBTasksDeterminateUpdated");
    EXPECT_TRUE(m_animation.showIndeterminateProgressBarAnimation());

    m_clock.advance(3 * 440ms);
    std::vector<Frame> expected;
    for (int loop = 0; loop < 3; ++loop) {
        std::vector<double> values = range(1, 10, 1);
        values.push_back(0);
        append(expected, ticks(loop * 440ms, 40ms, Kind::Indeterminate, values));
    }
    // The first frame is the mark for display of the switch itself.
    std::vector<Frame> frames = takeFrames();
    ASSERT_FALSE(frames.empty());
    frames.erase(frames.begin());
    EXPECT_EQ(frames, expected);

    // The stripes go on through the 0.3 s wait, then the exit animation replaces them; once the arrow
    // is back, the task still running without progress brings the stripes back.
    const std::chrono::milliseconds ended = m_clock.now();
    postExitStatus(true);
    m_clock.advance(300ms);
    frames = takeFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().kind, Kind::Indeterminate);
    m_clock.advance(120ms + 500ms + 120ms);
    frames = takeFrames();
    expected = exitAnimation(ended, Kind::Success);
    expected.rbegin()[0].kind = Kind::Indeterminate;
    expected.rbegin()[1].kind = Kind::Indeterminate;
    ASSERT_GE(frames.size(), expected.size());
    EXPECT_EQ(std::vector<Frame>(frames.begin(), frames.begin() + qsizetype(expected.size())), expected);
    EXPECT_EQ(m_animation.currentAnimation(), Kind::Indeterminate);
    EXPECT_TRUE(m_animation.isTimerRunning());

    TaskStatusController::shared().destroyTask(row.get());
    postExitStatus(true);
    runToEnd();
    expectIdle();
}

TEST_F(StatusItemAnimationTest, ADeterminateTaskKeepsTheStripesAway)
{
    const std::shared_ptr<TaskStatus> stripes = addTask(true);
    const std::shared_ptr<TaskStatus> bar = addTask(false);
    post("QBTasksDeterminateUpdated");
    EXPECT_FALSE(m_animation.isTimerRunning());
    EXPECT_EQ(m_animation.currentAnimation(), Kind::None);
}

TEST_F(StatusItemAnimationTest, AnExitDuringTheRiseOfARunWithoutBarOnlyChangesTheNextImage)
{
    postExitStatus(true);
    m_clock.advance(300ms + 40ms);
    ASSERT_EQ(m_animation.currentAnimation(), Kind::Success);
    takeFrames();
    postExitStatus(false);
    EXPECT_EQ(m_animation.nextAnimation(), Kind::Fail);

    const std::vector<Frame> frames = runToEnd();
    for (const Frame& frame : frames)
        EXPECT_EQ(frame.kind, Kind::Success);
    // The rest of the rise and the arrow's return, once.
    EXPECT_EQ(frames.size(), 4u + 6u + 1u);
    expectIdle();
}

TEST_F(StatusItemAnimationTest, ANewTaskEndingDuringTheArrowWaitRunsTheBarAndTheExitAgain)
{
    postProgress(50);
    runToEnd();
    postExitStatus(true);
    // The engine clears the ignore flag 0.2 s after the first task's exit, when its list empties.
    m_clock.advance(200ms);
    post("QBAllTasksCompleted");
    EXPECT_FALSE(m_animation.ignoreProgressUpdates());
    while (!m_animation.animatingShowArrow())
        ASSERT_TRUE(m_clock.fireNext());
    takeFrames();

    const std::chrono::milliseconds ended = m_clock.now();
    postExitStatus(false);
    EXPECT_FALSE(m_animation.animatingShowArrow());
    std::vector<Frame> expected = ticks(ended, 20ms, Kind::ProgressBar, range(15, 99, 4));
    expected.push_back({expected.back().at + 20ms, Kind::ProgressBar, 100});
    append(expected, exitAnimation(expected.back().at, Kind::Fail));
    EXPECT_EQ(runToEnd(), expected);
    expectIdle();
}

TEST_F(StatusItemAnimationTest, ProgressAfterAllTasksCompletedIsTakenBeforeTheBarIsFull)
{
    postProgress(20);
    runToEnd();
    postExitStatus(true);
    postProgress(30);
    EXPECT_EQ(m_animation.targetAnimationValue(), 100);
    post("QBAllTasksCompleted");
    postProgress(30);
    EXPECT_EQ(m_animation.targetAnimationValue(), 30);
}

TEST_F(StatusItemAnimationTest, AProgressUpdateOnAFullBarRestartsItFromZero)
{
    postProgress(100);
    runToEnd();
    ASSERT_EQ(m_animation.currentAnimationValue(), 100);
    const std::chrono::milliseconds start = m_clock.now();
    postProgress(8);
    std::vector<Frame> expected = {{start, Kind::ProgressBar, 0}};
    append(expected, ticks(start, 20ms, Kind::ProgressBar, {4, 8}));
    EXPECT_EQ(runToEnd(), expected);
}

} // namespace
