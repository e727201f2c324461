/*
 * Keeps one row layer for each task of the shared controller, first for those already running,
 * then by following its added and removed signals. Rows are stacked by their index in the list,
 * and all arithmetic on their places uses target tops, so that slides still under way do not
 * disturb it. The rows are children of the area and may go with it, hence the guarded pointers.
 */
#include "TaskProgressRows.h"

#include "engine/task/TaskStatusController.h"
#include "grid/content/TaskProgressRow.h"

TaskProgressRows::TaskProgressRows(Layer* area, bool dark, QObject* parent)
    : QObject(parent)
    , m_area(area)
    , m_dark(dark)
{
    TaskStatusController& controller = TaskStatusController::sharedTaskStatusController();
    for (const std::shared_ptr<TaskStatus>& status : controller.taskStatuses())
        addRow(status.get());
    connect(&controller, &TaskStatusController::taskAdded, this, &TaskProgressRows::addRow);
    connect(&controller, &TaskStatusController::taskRemoved, this, &TaskProgressRows::removeRow);
}

void TaskProgressRows::layoutRows(qreal width)
{
    m_width = width;
    for (TaskProgressRow* row : rows())
        row->setWidth(width);
}

QList<TaskProgressRow*> TaskProgressRows::rows() const
{
    QList<TaskProgressRow*> rows;
    for (const QPointer<TaskProgressRow>& row : m_rows) {
        if (row)
            rows.append(row);
    }
    return rows;
}

void TaskProgressRows::addRow(TaskStatus* status)
{
    if (!m_area)
        return;
    auto* row = new TaskProgressRow(status, m_dark, m_area);
    // The list's size before the append is the new row's index, so a third row starts at twice the
    // row height. The place is set before the width, since setWidth builds its frame from it.
    row->moveTo(TaskStatusController::kRowHeight * double(m_rows.size()), false);
    row->setWidth(m_width);
    m_rows.append(row);
}

void TaskProgressRows::removeRow(TaskStatus* status, qsizetype position)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [status](const QPointer<TaskProgressRow>& row) {
        return row && row->taskStatus() == status;
    });
    if (found == m_rows.end())
        return;
    // The row is deleted while the iterator is still valid; the erase then takes out the emptied
    // entry.
    delete found->data();
    m_rows.erase(found);
    // A negative position tells of no place in the list, so no row moves.
    if (position < 0)
        return;
    // After the erase the rows that were below start at the removed index. Subtracting from the
    // target lets quick removals add up: a row at three heights goes to two, then one, even if the
    // first slide is unfinished.
    for (qsizetype index = position; index < m_rows.size(); ++index) {
        if (m_rows[index])
            m_rows[index]->moveTo(m_rows[index]->targetTop() - TaskStatusController::kRowHeight, true);
    }
}
