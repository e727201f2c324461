/*
 * Drives progress rows through the process-wide TaskStatusController and watches its signals, its
 * answers and the notifications. Time comes from the ManualScheduler: finishing a row merely plans
 * its removal, after 250 ms with a fade and after 0 ms without, so a test has to advance the
 * scheduler before it sees the row go. As the controller outlives a test, the fixture ends
 * leftover rows itself.
 */
#include "engine/task/CancellableAction.h"
#include "engine/task/TaskStatusController.h"
#include "support/ManualScheduler.h"
#include "support/NotificationRecorder.h"

#include <QSignalSpy>

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class CountingAction : public CancellableAction
{
public:
    void cancel() override { ++cancels; }
    int cancels = 0;
};

class TaskStatusTest : public ::testing::Test
{
protected:
    // The scheduler is still alive here, as members are destroyed after this body. Rows are asked
    // to finish first, then the loop fires the removals this planned and any fade the test left
    // pending.
    ~TaskStatusTest() override
    {
        for (const auto& row : controller().taskStatuses())
            row->finishWithFade(false);
        while (scheduler.fireNext()) { }
    }

    static TaskStatusController& controller() { return TaskStatusController::sharedTaskStatusController(); }

    ManualScheduler scheduler;
    NotificationRecorder notifications {{"QBTasksOverallProgressUpdated", "QBTaskShowExitStatus"}};
};

TEST_F(TaskStatusTest, NewRowsAreNumberedByTheirPlaceWhenMade)
{
    QSignalSpy heights(&controller(), &TaskStatusController::progressAreaHeightChanged);
    auto first = controller().newTaskWithIcon({});
    auto second = controller().newTaskWithIcon({});
    auto third = controller().newTaskWithIcon({});
    EXPECT_EQ(first->statusText(), "Task 1");
    EXPECT_EQ(second->statusText(), "Task 2");
    EXPECT_EQ(third->statusText(), "Task 3");
    EXPECT_EQ(heights.last().at(0).toDouble(), 165.0);

    first->finishWithFade(true);
    EXPECT_EQ(controller().numTasks(), 3) << "a fading row stays until its fade has ended";
    scheduler.advance(250ms);
    EXPECT_EQ(controller().numTasks(), 2);
    EXPECT_EQ(controller().getTaskPosition(third.get()), 1);
    // Two rows are left, so the new one is third again and "Task 3" is handed out a second time.
    EXPECT_EQ(controller().newTaskWithIcon({})->statusText(), "Task 3");
}

TEST_F(TaskStatusTest, OverallProgressCountsStripedRowsAsDone)
{
    auto half = controller().newTaskWithIcon({});
    auto striped = controller().newTaskWithIcon({});
    striped->setIndeterminate(true);
    // Set last, so that the newest notification covers both rows: (50 + 100) / 2 = 75.
    half->setProgress(50);
    EXPECT_DOUBLE_EQ(notifications.last("QBTasksOverallProgressUpdated").value("progress").toDouble(), 75.0);
    EXPECT_TRUE(controller().hasDeterminateTasks());
    half->setIndeterminate(true);
    EXPECT_FALSE(controller().hasDeterminateTasks());
}

TEST_F(TaskStatusTest, AFreshRowCountsAsDeterminate)
{
    auto row = controller().newTaskWithIcon({});
    row->setProgress(30);
    // The average of one row is its own 30; counted as striped it would give 100.
    EXPECT_DOUBLE_EQ(notifications.last("QBTasksOverallProgressUpdated").value("progress").toDouble(), 30.0);
    EXPECT_TRUE(controller().hasDeterminateTasks());
    EXPECT_FALSE(row->indeterminate());
}

TEST_F(TaskStatusTest, LookupsOutsideTheListAnswerNothing)
{
    auto row = controller().newTaskWithIcon({});
    EXPECT_EQ(controller().getTask(controller().numTasks()), nullptr);
    EXPECT_EQ(controller().getTask(0), row);
    row->finishWithFade(false);
    scheduler.advance(0ms);
    // The test still owns the row, so its address is valid to look up although the controller has
    // dropped it.
    EXPECT_EQ(controller().getTaskPosition(row.get()), -1);
}

TEST_F(TaskStatusTest, RemovingTheLastRowEmptiesTheArea)
{
    QSignalSpy heights(&controller(), &TaskStatusController::progressAreaHeightChanged);
    auto row = controller().newTaskWithIcon({});
    row->finishWithFade(false);
    scheduler.advance(0ms);
    EXPECT_EQ(heights.last().at(0).toDouble(), 0.0);
    EXPECT_FALSE(controller().hasTasks());
}

TEST_F(TaskStatusTest, TheMiddleRowLeavesAndTheRowBelowMovesUp)
{
    QSignalSpy removed(&controller(), &TaskStatusController::taskRemoved);
    auto top = controller().newTaskWithIcon({});
    auto middle = controller().newTaskWithIcon({});
    auto bottom = controller().newTaskWithIcon({});
    QSignalSpy fading(middle.get(), &TaskStatus::finishing);
    middle->finishWithFade(true);
    ASSERT_EQ(fading.count(), 1);
    EXPECT_TRUE(fading.at(0).at(0).toBool());
    // Together with the 1 ms below this pins the fade to 250 ms.
    scheduler.advance(249ms);
    EXPECT_EQ(removed.count(), 0);
    scheduler.advance(1ms);
    ASSERT_EQ(removed.count(), 1);
    // The second argument of taskRemoved is the index the row had.
    EXPECT_EQ(removed.at(0).at(1).toLongLong(), 1);
    EXPECT_EQ(controller().getTaskPosition(bottom.get()), 1);
}

TEST_F(TaskStatusTest, ARowWithoutARunnerCancelsItsActionOnceAndReportsFailure)
{
    auto row = controller().newTaskWithIcon({});
    auto action = std::make_shared<CountingAction>();
    row->setCancellableAction(action);
    QSignalSpy fading(row.get(), &TaskStatus::finishing);

    row->cancel();
    row->cancel();
    // The first cancel already began the fade, so this call neither emits finishing again nor
    // turns the fade off.
    row->finishWithFade(false);
    EXPECT_EQ(action->cancels, 1);
    EXPECT_EQ(row->cancellableAction(), nullptr);
    ASSERT_EQ(fading.count(), 1);
    EXPECT_TRUE(fading.at(0).at(0).toBool()) << "a row without a runner fades out";
    // Checked before last(), which returns an empty map when nothing was posted, and that would
    // read as false too.
    ASSERT_EQ(notifications.count("QBTaskShowExitStatus"), 1);
    EXPECT_EQ(notifications.last("QBTaskShowExitStatus").value("success").toBool(), false);
}

} // namespace
