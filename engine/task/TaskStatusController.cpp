/*
 * Keeps the rows in one list and turns changes to it into signals. A new row is wired up and
 * appended before it is announced; when it reports that it has faded, its old position is
 * announced and it is dropped. Each change of a row's progress averages the whole list afresh, so
 * no running total can go stale.
 */
#include "TaskStatusController.h"

#include "engine/NotificationNames.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"

std::shared_ptr<TaskStatus> TaskStatusController::newTaskWithIcon(const QImage& icon)
{
    // Rows are signal senders the grid draws from; deleting one later, on the event loop, lets a row
    // end inside one of its own calls.
    std::shared_ptr<TaskStatus> row(new TaskStatus(), [](TaskStatus* status) { status->deleteLater(); });
    row->setTaskImage(icon);
    connect(row.get(), &TaskStatus::progressChanged, this, &TaskStatusController::updateOverallProgress);
    // A bare pointer is captured: a shared one would be held by the row's own connection and keep
    // the row alive for good.
    connect(row.get(), &TaskStatus::faded, this, [this, status = row.get()] { moveTasksUp(status); });
    // Appended before the signals and the label, which both count it: the first row gives a height
    // of 55 and the text "Task 1".
    m_taskStatuses.append(row);
    emit progressAreaHeightChanged(kRowHeight * double(numTasks()));
    emit taskAdded(row.get());
    row->setStatusText(QStringLiteral("Task %1").arg(numTasks()));
    return row;
}

void TaskStatusController::moveTasksUp(TaskStatus* row)
{
    // Keeps the row alive until the end, whoever else lets go of it meanwhile.
    const std::shared_ptr<TaskStatus> keep = row->shared_from_this();
    // Looked up and announced while the row is still listed; after destroyTask() the answer would
    // be -1.
    const qsizetype position = getTaskPosition(row);
    if (position >= 0)
        emit taskRemoved(row, position);
    destroyTask(row);
}

void TaskStatusController::destroyTask(TaskStatus* row)
{
    m_taskStatuses.removeIf([row](const std::shared_ptr<TaskStatus>& status) { return status.get() == row; });
    emit progressAreaHeightChanged(kRowHeight * double(numTasks()));
}

std::shared_ptr<TaskStatus> TaskStatusController::getTask(qsizetype index) const
{
    if (index < 0 || index >= numTasks()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("TaskID %1 does not exist").arg(index);
        return nullptr;
    }
    return m_taskStatuses.at(index);
}

qsizetype TaskStatusController::getTaskPosition(const TaskStatus* row) const
{
    for (qsizetype i = 0; i < numTasks(); ++i) {
        if (m_taskStatuses.at(i).get() == row)
            return i;
    }
    return -1;
}

void TaskStatusController::updateOverallProgress()
{
    // With no rows the division below would be 0 by 0, so nothing is posted.
    if (m_taskStatuses.isEmpty())
        return;
    double sum = 0;
    for (const std::shared_ptr<TaskStatus>& row : std::as_const(m_taskStatuses))
        sum += row->indeterminate() ? 100.0 : row->progress();
    // A row at 50 and a striped one give 150 / 200 * 100 = 75.
    const double progress = sum / (double(numTasks()) * 100.0) * 100.0;
    NotificationCenter::defaultCenter().post(NotificationNames::kTasksOverallProgressUpdated,
                                             {{QStringLiteral("progress"), progress}});
}

bool TaskStatusController::hasDeterminateTasks() const
{
    for (const std::shared_ptr<TaskStatus>& row : m_taskStatuses) {
        if (!row->indeterminate())
            return true;
    }
    return false;
}
