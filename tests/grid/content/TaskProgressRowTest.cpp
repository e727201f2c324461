/*
 * Creates tasks through the shared task controller and checks the rows the open grid shows for
 * them: their places, text, bar, cancel button, fading and sliding. A test changes a task's
 * status, moves the fixture's clock on with advance, then reads the row's layers back. The task
 * controller is shared between tests, so each test must leave it without running tasks.
 */
#include "grid/content/TaskProgressRow.h"

#include "GridContentFixture.h"
#include "engine/task/CancellableAction.h"
#include "engine/task/TaskStatusController.h"
#include "grid/content/GridLayout.h"
#include "grid/content/LayerButton.h"
#include "grid/content/ProgressBarLayer.h"
#include "grid/content/TaskProgressRows.h"
#include "grid/layers/TextLayer.h"

namespace {

using namespace std::chrono_literals;

// Counts the calls, so that a test can tell one cancellation from two.
class CountingAction : public CancellableAction
{
public:
    void cancel() override { ++cancels; }
    int cancels = 0;
};

class TaskProgressRowTest : public GridContentFixture
{
protected:
    TaskProgressRowTest()
    {
        addGridAction("Copy", "Copy Files");
        buildAndOpen();
    }
    // A task left running in the shared controller would appear as a row in the next test's grid.
    // Firing the scheduler until it has nothing left completes the finishing here, while the base
    // fixture and its grid still exist.
    ~TaskProgressRowTest() override
    {
        for (const auto& status : tasks().taskStatuses())
            status->finishWithFade(false);
        while (m_scheduler.fireNext()) { }
    }

    static TaskStatusController& tasks() { return TaskStatusController::sharedTaskStatusController(); }
    // Looked up through the current layout at each call, because prepareGrid builds the grid anew
    // and rows fetched earlier may no longer be the ones shown.
    QList<TaskProgressRow*> rows() { return controller().gridLayout()->taskProgressRows()->rows(); }
    qreal gridWidth() { return frameOf(sceneLayer("GridLayer")).width(); }
};

TEST_F(TaskProgressRowTest, EachTaskGetsARowWithItsPartsInPlace)
{
    auto first = tasks().newTaskWithIcon(QImage(64, 64, QImage::Format_ARGB32));
    auto second = tasks().newTaskWithIcon({});
    advance(500ms);
    ASSERT_EQ(rows().size(), 2);
    const qreal width = gridWidth();
    for (qsizetype index = 0; index < 2; ++index) {
        const TaskProgressRow* row = rows()[index];
        // In a grid 370 wide the bar runs from 50 to 335 and the button from 342 to 356, which
        // leaves 7 between them and 14 at the right edge. The second row starts at y 55.
        EXPECT_EQ(row->frame(), QRectF(0, 55 * index, width, 55)) << "row " << index;
        EXPECT_EQ(row->progressBar()->frame(), QRectF(50, 38, width - 85, 12));
        EXPECT_EQ(row->statusTextLayer()->frame(), QRectF(51, 17, width - 86, 15));
        EXPECT_EQ(row->cancelButton()->frame(), QRectF(width - 28, 35, 14, 14));
    }
    EXPECT_EQ(rows()[1]->taskStatus(), second.get());
    EXPECT_EQ(rows()[0]->statusTextLayer()->text(), "Task 1");
    first->setStatusText("Copying");
    EXPECT_EQ(rows()[0]->statusTextLayer()->text(), "Copying");
    EXPECT_GE(frameOf(sceneLayer(GridLayout::kTaskProgressAreaName)).height(), 2 * 55);
}

TEST_F(TaskProgressRowTest, ARowStaysStripedUntilItsTaskSaysOtherwise)
{
    auto status = tasks().newTaskWithIcon({});
    ASSERT_EQ(rows().size(), 1);
    ProgressBarLayer* bar = rows()[0]->progressBar();
    // The status reads false from the start while the bar is striped, so the row must not copy
    // this default: only an explicit setIndeterminate(false) ends the stripes.
    EXPECT_FALSE(status->indeterminate());
    EXPECT_TRUE(bar->indeterminate()) << "a fresh row's bar is striped";

    status->setIndeterminate(false);
    status->setProgress(37);
    // A rising value is given time to animate; the falling one further down is checked without any
    // advance.
    advance(300ms);
    EXPECT_FALSE(bar->indeterminate());
    // The fill is a share of the bar's width less 2: at 37 percent of a bar 285 wide it is 0.37 *
    // 283 = 104.71.
    EXPECT_DOUBLE_EQ(bar->innerFrameWidth(), 37 * (bar->size().width() - 2) / 100);

    status->setProgress(10);
    EXPECT_DOUBLE_EQ(bar->innerFrameWidth(), 10 * (bar->size().width() - 2) / 100) << "a falling value jumps";

    controller().prepareGrid();
    advance(500ms);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_FALSE(rows()[0]->progressBar()->indeterminate()) << "a rebuilt grid shows what the task said";
    EXPECT_EQ(rows()[0]->progressBar()->progressAmount(), 10);
}

TEST_F(TaskProgressRowTest, TheCancelButtonCancelsItsOwnRow)
{
    auto kept = tasks().newTaskWithIcon({});
    auto cancelled = tasks().newTaskWithIcon({});
    auto action = std::make_shared<CountingAction>();
    cancelled->setCancellableAction(action);
    ASSERT_EQ(rows().size(), 2);
    TaskProgressRow* row = rows()[1];

    row->cancelButton()->performAction();
    // The fading row's button still takes presses, and a second one must not reach the action
    // again.
    row->cancelButton()->performAction();
    EXPECT_EQ(action->cancels, 1);
    EXPECT_TRUE(cancelled->taskFinishing());
    EXPECT_FALSE(kept->taskFinishing());
    advance(100ms);
    EXPECT_GT(row->opacity(), 0);
    EXPECT_LT(row->opacity(), 1);
    advance(200ms);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0]->taskStatus(), kept.get());
}

TEST_F(TaskProgressRowTest, TheRowsBelowAFinishedOneMoveUp)
{
    auto top = tasks().newTaskWithIcon({});
    auto middle = tasks().newTaskWithIcon({});
    auto bottom = tasks().newTaskWithIcon({});
    advance(500ms);
    const qreal areaHeight = frameOf(sceneLayer(GridLayout::kTaskProgressAreaName)).height();
    ASSERT_EQ(rows().size(), 3);
    // Kept as a pointer because the same row is followed from index 2 to index 1.
    TaskProgressRow* lowest = rows()[2];
    ASSERT_EQ(lowest->frame().y(), 110);

    middle->finishWithFade(true);
    // 240 ms stops just short of the fade's end. The next 120 ms reach past it and catch the row
    // on its way from 110 to 55.
    advance(240ms);
    EXPECT_EQ(rows().size(), 3) << "the row fades for 0.25 s first";
    advance(120ms);
    ASSERT_EQ(rows().size(), 2);
    EXPECT_GT(lowest->frame().y(), 55);
    EXPECT_LT(lowest->frame().y(), 110) << "it slides";
    advance(500ms);
    EXPECT_EQ(lowest->frame().y(), 55);
    EXPECT_EQ(rows()[0]->frame().y(), 0);
    EXPECT_EQ(frameOf(sceneLayer(GridLayout::kTaskProgressAreaName)).height(), areaHeight - 55);
}

} // namespace
