/*
 * Gives tasks real description files and removes them from the shared TasksController without ever
 * running them. Removal does two jobs: it deletes the file unless KeepTaskDescriptionFiles is set,
 * and it posts QBAllTasksCompleted when no task is listed any more. The controller outlives a
 * test, so a task that is added must also be removed.
 */
#include "engine/task/TasksController.h"

#include "platform/os/UserDefaults.h"
#include "support/NotificationRecorder.h"
#include "support/TemporaryHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class TasksControllerTest : public ::testing::Test
{
protected:
    TasksControllerTest()
    {
        // A registered default is a fallback: the value set in the last test takes precedence.
        UserDefaults::standardUserDefaults().registerDefaults({{"KeepTaskDescriptionFiles", false}});
    }

    // A task as a run leaves it: listed, with a description file on disk.
    TaskPtr writtenTask()
    {
        TaskPtr task = Task::create();
        const std::optional<QString> path = task->writeTaskDescriptionFile("ACTION: \"/a\"\nEVENT: \"clicked\"");
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(path.has_value());
        task->setTaskDescriptionPath(path.value_or(QString()));
        return task;
    }

    TemporaryHome home;
    NotificationRecorder notifications {{"QBAllTasksCompleted"}};
};

TEST_F(TasksControllerTest, AnnouncesOnlyThatTheLastTaskEnded)
{
    TasksController& controller = TasksController::sharedTasksController();
    TaskPtr first = writtenTask();
    TaskPtr second = writtenTask();
    controller.addTask(first);
    controller.addTask(second);
    controller.removeTask(first);
    EXPECT_EQ(notifications.count("QBAllTasksCompleted"), 0);
    EXPECT_TRUE(controller.hasTasks());
    controller.removeTask(second);
    EXPECT_EQ(notifications.count("QBAllTasksCompleted"), 1);
    EXPECT_FALSE(controller.hasTasks());
}

TEST_F(TasksControllerTest, RemovingAnUnlistedTaskStillCleansUp)
{
    TaskPtr task = writtenTask();
    // Without this, the check after the removal would also pass for a file never written.
    ASSERT_TRUE(QFileInfo::exists(task->taskDescriptionPath()));
    TasksController::sharedTasksController().removeTask(task);
    EXPECT_FALSE(QFileInfo::exists(task->taskDescriptionPath()));
    // An empty list after the call is enough for the announcement, even though this task was never
    // on it.
    EXPECT_EQ(notifications.count("QBAllTasksCompleted"), 1);
}

TEST_F(TasksControllerTest, KeepsDescriptionFilesWhenAsked)
{
    UserDefaults::standardUserDefaults().setValue("KeepTaskDescriptionFiles", true);
    TaskPtr task = writtenTask();
    TasksController::sharedTasksController().removeTask(task);
    EXPECT_TRUE(QFileInfo::exists(task->taskDescriptionPath()));
}

} // namespace
