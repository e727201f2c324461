/*
 * Acts on the task it remembers, either opening its script or starting it again. Editing takes the
 * action file held by the task, then the one held by its grid action. Rerunning looks the action
 * up again in the catalogue by type, so anything that has gone since the last run ends in an alert
 * and false.
 */
#include "LastRunTask.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/task/Task.h"
#include "engine/task/TasksController.h"
#include "platform/gui/AlertHelper.h"

void LastRunTask::editScript() const
{
    if (!m_task)
        return;
    ActionFilePtr actionFile = m_task->actionFile();
    if (!actionFile && m_task->gridAction())
        actionFile = m_task->gridAction()->actionFile();
    if (actionFile)
        actionFile->editScript();
}

bool LastRunTask::rerun() const
{
    // Having nothing to rerun counts as success, so no alert appears.
    if (!m_task)
        return true;
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    ActionFilePtr actionFile;
    if (const GridActionPtr& gridAction = m_task->gridAction()) {
        actionFile = parser.getActionWithType(gridAction->type());
        // Checked before the bundle, so a removed grid action is reported as such even when its
        // bundle is gone too.
        if (!gridAction->stillExists()) {
            AlertHelper::showCriticalAlertWithTitle(tr("Missing Grid Action"),
                                                    tr("The last run grid action could not be found."));
            return false;
        }
        if (gridAction->isReferencedPathMissing()) {
            AlertHelper::showCriticalAlertWithTitle(tr("Missing Path"),
                                                    tr("The path referenced by this action could not be found."));
            return false;
        }
    } else if (const ActionFilePtr& last = m_task->actionFile()) {
        actionFile = parser.getActionWithType(last->actionName());
    }
    if (actionFile) {
        // Running makes a new description file and runner, and stores a fresh copy as the last task.
        const std::shared_ptr<Task> task = m_task;
        // The local pointer keeps this task alive while the stored copy replaces m_task.
        TasksController::sharedTasksController().runTask(task);
        return true;
    }
    AlertHelper::showCriticalAlertWithTitle(tr("Missing Action Bundle"),
                                            tr("The last run action bundle could not be found."));
    return false;
}
