#pragma once

#include "engine/task/TaskStatus.h"
#include "platform/core/SharedInstance.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <memory>

// The one ordered list of task progress rows, oldest first (index 0 is the top row), and the overall
// progress that the menu-bar item draws. Main thread only.
class TaskStatusController : public QObject, public SharedInstance<TaskStatusController>
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 55;

    static TaskStatusController& sharedTaskStatusController() { return shared(); }

    // A new row at the bottom, showing "Task <n>" until its task says more.
    std::shared_ptr<TaskStatus> newTaskWithIcon(const QImage& icon);
    void destroyTask(TaskStatus* row);
    // The row at the index, or none after a log line.
    std::shared_ptr<TaskStatus> getTask(qsizetype index) const;
    // The row's index, or -1.
    qsizetype getTaskPosition(const TaskStatus* row) const;
    // Posts "QBTasksOverallProgressUpdated" with the mean progress of the rows (striped rows count as
    // 100); every change of a row's progress does.
    void updateOverallProgress();
    bool hasTasks() const { return !m_taskStatuses.isEmpty(); }
    bool hasDeterminateTasks() const;
    qsizetype numTasks() const { return m_taskStatuses.size(); }
    const QList<std::shared_ptr<TaskStatus>>& taskStatuses() const { return m_taskStatuses; }

signals:
    void taskAdded(TaskStatus* row);
    // The row has gone from that place; the rows below it move up by one row.
    void taskRemoved(TaskStatus* row, qsizetype position);
    // The task progress area is now this high (points): one row height per row.
    void progressAreaHeightChanged(double height);

private:
    friend class SharedInstance<TaskStatusController>;
    TaskStatusController() = default;

    // The row has faded out: it leaves the list and the rows below move up.
    void moveTasksUp(TaskStatus* row);

    QList<std::shared_ptr<TaskStatus>> m_taskStatuses;
};
